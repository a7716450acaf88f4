// The print runs of the document window: the documents of a range laid out
// (documents/imprimir_documento.h) and drawn by the pages' painter on the printer (a
// real one or a PDF file) or, document by document, on the preview page; the print-once
// rule of requisitions and orders with their printed mark; the print command and the
// offer after a new document is saved.
#pragma once

namespace velmara {

class SesionDocumento;

// Range `opcion` (1 the current document, 2 the marked ones, 3 all; in the creation view
// the document just saved) on paper (`papel`) or in the preview, in `copias` copies.
// For an operator without "Imprimir sin aprobar" only approved requisitions and orders
// are printed; the others are counted in a message.
void ImprimirSeleccionDocumentos(SesionDocumento& s, int opcion, bool papel, int copias);

// The print-once rule: false (with its message when `mostrar`) when an operator without
// "Impresión múltiple" asks for a requisition or order already printed, or for more than
// the current document.
bool VerificarImpresionUnica(SesionDocumento& s, int opcion, bool mostrar);

// The window's print command (toolbar and Ctrl+P) and the offer after a creation.
void ComandoImprimirDocumentos(SesionDocumento& s);
void ImprimirDocumentoCreado(SesionDocumento& s);

}  // namespace velmara
