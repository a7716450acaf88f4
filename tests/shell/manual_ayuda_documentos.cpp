// The document windows' help context, name and toolbar captions, for the manual's tests (the
// document and the contract headers cannot share one source file).
#include <QString>
#include <QStringList>
#include <tuple>
#include <vector>

#include "documents/sesion_documento.h"

namespace velmara::prueba {

std::vector<std::tuple<int, QString, QStringList>> VentanasDocumentosDescritas() {
  std::vector<std::tuple<int, QString, QStringList>> r;
  for (int tipo = 1; tipo <= 6; ++tipo) {
    OpcionesDocumento o;
    o.Tipo = tipo;
    const SesionDocumento s(o);
    QStringList textos;
    for (const Herramienta& h : s.Herramientas) textos << h.Tooltip;
    r.emplace_back(s.Descripcion().ContextoAyuda, s.Descripcion().Nombre, textos);
  }
  return r;
}

}  // namespace velmara::prueba
