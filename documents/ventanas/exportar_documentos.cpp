/*
 * Turns the documents marked in the editor into a spreadsheet and opens it. DocumentosMarcados
 * collects their raw records; a filling function then looks up the names behind the codes and lays
 * everything out, either in a grid that EntregarGrilla exports or directly in the sheets of a
 * LibroHoja. The exporting functions settle the workbook's name, run these steps in order and stop
 * quietly when the user backs out. ExportarDocumentos and ExportarSiesa keep the chosen name in
 * one shared value, so each proposes what the other last used.
 */
#include "documents/ventanas/exportar_documentos.h"

#include <QDateTime>

#include "documents/celdas_documento.h"
#include "documents/grabar_documento.h"
#include "documents/imputacion.h"
#include "documents/registros_documento.h"
#include "documents/sesion_documento.h"
#include "kernel/almacen.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/fechas.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/servicios_cuadricula.h"
#include "kernel/textos.h"
#include "kernel/ventanas_datos.h"
#include "platform/cp1252.h"
#include "platform/cuadricula.h"
#include "platform/dialogo_archivo.h"
#include "platform/documentos_escritorio.h"
#include "platform/libro_hoja.h"
#include "platform/mensajes.h"
#include "reporting/config_impresion.h"
#include "reporting/exportar_hoja.h"
#include "shell/arranque.h"
#include "shell/ciclo_almacen.h"

namespace velmara {
namespace {

QString Q(std::string_view s) { return DeCp1252(s); }

// Finds a code in a store's file and returns its whole record. An empty code, a code that is not
// found and a failed read all give an empty string, which the callers take as "not found".
std::string Leido(const QString& ruta, int largo, const std::string& codigo) {
  if (codigo.empty()) return {};
  const NumeroRegistro n = BuscarCodigoAlmacen(ruta, codigo);
  std::string r;
  if (n <= 0 || !LeerRegistro(ruta, largo, n, &r)) return {};
  return r;
}
// An empty record gives an empty text, so the result of a failed Leido can be passed straight in,
// as the unit columns do.
QString Campo(const std::string& reg, TipoRegistro t, int k) {
  return reg.empty() ? QString() : Q(LeerCampoRecortado(reg, Diseno(t).Campo(k)));
}
QString F(const std::string& reg, int k) { return Q(CampoDocumento(reg, k)); }
QString Dinero(const std::string& texto) { return Q(FormatearCifra(std::string_view(texto), Config().DecimalesDinero)); }
// A discount or tax may be a percentage: "10%" is shown as written, while "1500" is formatted as
// money.
QString DineroOPorcentaje(const std::string& texto) {
  return texto.find('%') != std::string::npos ? Q(texto) : Dinero(texto);
}
const QString kNoEncontrado = QStringLiteral("NO SE ENCONTRO");

// The workbook's name, kept as the user chose it.
bool ElegirLibro(QString* nombre) {
  // The dialog works on a copy, so backing out leaves the caller's name as it was.
  QString elegido = *nombre;
  if (!ElegirArchivo(24, &elegido, DirectorioDatosActual())) return false;
  *nombre = elegido;
  return true;
}

void Abrir(const QString& destino) { AbrirDocumentoPermitido(RutaLibroExportado(destino), ClaseDocumento::Hoja); }

// The grid handed to the spreadsheet the way "Exportación Directa" says: the whole grid
// written cell by cell with its grey cells, or its data file turned into the workbook
// with the print settings' shading and lines (that way asks before replacing on its own).
// The workbook written is opened.
void EntregarGrilla(const QString& nombre, Cuadricula& g, const ColumnasTextoHoja& texto, bool bordes,
                    const std::array<QString, 6>& titulos, bool sombreado, bool lineas,
                    std::vector<BordeExportacion> grises = {}) {
  // bordes and grises count only in the direct way, sombreado and lineas only in the other one.
  // Exportacion() is shared state, so merged cells left in it are dropped before either way
  // starts.
  ValoresExportacion& x = Exportacion();
  x.CeldasCombinadas.clear();
  if (Programa().ExportacionDirecta != 0) {
    if (!PuedeReemplazar(RutaLibroExportado(nombre))) return;
    // The grey cells are not an argument of ExportarGrillaExcel: they travel in the shared
    // BordesExportacion, filled before the call and cleared after it so that the next export does
    // not inherit them.
    x.BordesExportacion = std::move(grises);
    const bool escrito = ExportarGrillaExcel(nombre, g, texto, bordes, true, titulos, true);
    x.BordesExportacion.clear();
    if (escrito) Abrir(nombre);
    return;
  }
  ValoresImpresion& v = Impresion();
  ConfigImpresion& ci = v.Config;
  // g is a local of the calling function, so the shared pointer is put back after the export; left
  // in place it would point to a destroyed grid.
  Cuadricula* antes = v.GrillaImpresion;
  v.GrillaImpresion = &g;
  ci.FilaInicial = 0;
  // The bounds are inclusive: a grid of 14 rows goes from 0 to 13.
  ci.FilaFinal = g.Rows() - 1;
  ci.ColumnaInicial = 0;
  ci.ColumnaFinal = g.Cols() - 1;
  ci.Sombreado = sombreado;
  ci.Lineas = lineas;
  ci.ColumnasTexto = texto;
  LimpiarTitulosImpresion();
  // Entry 0 is not copied; both callers leave it empty.
  for (size_t i = 1; i < titulos.size(); ++i) ci.Titulos[i] = titulos[i];
  const QString libro = ExportarTablaPlantilla(nombre);
  v.GrillaImpresion = antes;
  if (!libro.isEmpty()) AbrirDocumentoPermitido(libro, ClaseDocumento::Hoja);
}

}  // namespace

std::vector<std::string> DocumentosMarcados(SesionDocumento& s) {
  std::vector<std::string> r;
  ModeloEditor& e = s.Editor();
  // Records are numbered from 1 and come out in that order. One shorter than Largo is passed over
  // before its mark is read, and a mark is whatever byte is not a space.
  for (int32_t n = 1; n <= e.NumRegistros; ++n) {
    std::string reg = e.LeerRegistroEditor(n);
    if (reg.size() >= size_t(RegDocumento::Largo) && LeerByte(reg, RegDocumento::PosMarca) != ' ') r.push_back(std::move(reg));
  }
  return r;
}

// Lays the documents one under another. Each block has four heading rows, an empty row, the column
// titles, one row for each line with an insumo, four closing rows and an empty row. With two such
// lines the first block has its titles in row 5, its lines in 6 and 7, its closing rows in 8 to 11
// and its empty row in 12, so the next block starts at 13.
void LlenarExportacionDocumentos(const std::vector<std::string>& documentos, int tipo, Cuadricula& g,
                                 std::vector<BordeExportacion>& grises) {
  const TablaRutasAlmacen& rutas = RutasAlmacen();
  g.Rows(1);
  g.Cols(8);
  g.FixedRows(0);
  g.FixedCols(0);
  for (int c : {2, 4, 5, 6, 7}) g.ColAlignment(c, 7);
  const bool valores = tipo == DocOrdenes || tipo == DocEntradas;
  QStringList titulos;
  if (tipo == DocSolicitudes) titulos = {"CODIGO", "INSUMO", "CANTIDAD", "UNIDAD"};
  else if (valores) titulos = {"CODIGO", "INSUMO", "CANTIDAD", "UNIDAD", "VALOR U", "VALOR T", "DESCUENTO", "IMPUESTO"};
  else if (tipo == DocSalidas) titulos = {"CODIGO", "INSUMO", "CANTIDAD", "UNIDAD", "CODIGO", "CENTRO DE COSTOS"};
  int fila = 0;
  // The current row exists, empty when nothing is put in it.
  auto Fila = [&] {
    // The grid grows only when fila has reached its end, so writing several cells of a row adds it
    // once.
    if (g.Rows() <= fila) g.Rows(fila + 1);
  };
  auto Poner = [&](int columna, const QString& t) {
    Fila();
    g.TextMatrix(fila, columna, t);
  };
  // The grey cell is noted at the current fila, so this must run before fila advances.
  auto Gris = [&](int columna) { grises.push_back(BordeExportacion{fila, columna, 15, 0}); };
  for (const std::string& d : documentos) {
    const std::string parte = CampoDocumento(d, RegDocumento::ProveedorEmpleado);
    QString nombre = kNoEncontrado;
    // The same field holds an employee's code in requisitions and exits and a supplier's in orders
    // and entries, so the kind decides which file is searched. A code that is not there keeps the
    // "not found" text.
    if (tipo == DocSolicitudes || tipo == DocSalidas) {
      const std::string e = Leido(rutas.RutaEmpleados, RegEmpleado::Largo, parte);
      if (!e.empty())
        nombre = Campo(e, TipoRegistro::Empleado, RegEmpleado::Nombres) + u' ' +
                 Campo(e, TipoRegistro::Empleado, RegEmpleado::Apellidos);
    } else if (valores) {
      const std::string p = Leido(rutas.RutaProveedores, RegProveedor::Largo, parte);
      if (!p.empty()) nombre = Campo(p, TipoRegistro::Proveedor, RegProveedor::Empresa);
    }
    const QString encabezado[4][2] = {
        {QStringLiteral("CODIGO:"), F(d, RegDocumento::Consecutivo)},
        {tipo == DocEntradas ? QStringLiteral("REMISION:") : QStringLiteral("REFERENCIA:"), F(d, RegDocumento::Referencia)},
        {tipo == DocSolicitudes || tipo == DocSalidas ? QStringLiteral("EMPLEADO:")
         : valores                                   ? QStringLiteral("PROVEEDOR:")
                                                     : QString(),
         Q(parte)},
        {QStringLiteral("FECHA:"), Q(FormatearFecha(CampoDocumento(d, RegDocumento::Fecha), "/"))}};
    for (int i = 0; i < 4; ++i, ++fila) {
      Poner(0, encabezado[i][0]);
      Poner(1, encabezado[i][1]);
      if (i == 2) Poner(2, nombre);
      Gris(0);
    }
    Fila();
    ++fila;
    for (int c = 0; c < titulos.size(); ++c) {
      Poner(c, titulos[c]);
      Gris(c);
    }
    // Makes the row even for the kinds of document that have no column titles, so the block keeps
    // its shape.
    Fila();
    ++fila;
    for (int i = 1; i <= RegDocumento::Renglones; ++i) {
      const RenglonDocumento l = LeerRenglonDocumento(d, i);
      if (l.Insumo.empty()) continue;
      const std::string insumo = Leido(rutas.RutaInsumos, RegInsumo::Largo, l.Insumo);
      Poner(0, Q(l.Insumo));
      Poner(1, insumo.empty() ? kNoEncontrado : Campo(insumo, TipoRegistro::Insumo, RegInsumo::Descripcion));
      Poner(2, Q(l.Cantidad));
      // For an unknown insumo the description says so and the unit stays blank.
      Poner(3, Campo(insumo, TipoRegistro::Insumo, RegInsumo::Unidad));
      if (valores) {
        Poner(4, Dinero(l.ValorUnitario));
        // The line's value is worked out here from its two factors: 3 units at 1500 give 4500
        // before formatting.
        Poner(5, Q(FormatearCifra(ValorNumericoDocumento(l.ValorUnitario) * ValorNumericoDocumento(l.Cantidad),
                                  Config().DecimalesDinero)));
        Poner(6, DineroOPorcentaje(l.Cuarto));
        Poner(7, DineroOPorcentaje(l.Impuesto));
      } else if (tipo == DocSalidas) {
        // The centre's code is read untrimmed, so its blanks are removed before it is searched for
        // and shown.
        const std::string centro(RecortarEspacios(LeerCampo(d, RegDocumento::CampoCentro(i))));
        const std::string c = Leido(rutas.RutaCentros, RegCentro::Largo, centro);
        Poner(4, Q(centro));
        Poner(5, c.empty() ? kNoEncontrado : Campo(c, TipoRegistro::Centro, RegCentro::Descripcion));
      }
      ++fila;
    }
    const QString totales[4][2] = {{QStringLiteral("SUBTOTAL"), Dinero(CampoDocumento(d, RegDocumento::Subtotal))},
                                   {QStringLiteral("DESCUENTO"), Dinero(CampoDocumento(d, RegDocumento::Descuento))},
                                   {QStringLiteral("IMPUESTO"), Dinero(CampoDocumento(d, RegDocumento::Impuesto))},
                                   {QStringLiteral("TOTAL"), Dinero(CampoDocumento(d, RegDocumento::Total))}};
    for (int i = 0; i < 4; ++i, ++fila) {
      // The remarks go in the first closing row. Writing an empty text in the other three still
      // creates them, so a block ends alike whether or not it shows totals.
      Poner(0, i == 0 ? F(d, RegDocumento::Observaciones) : QString());
      if (valores) {
        Poner(3, totales[i][0]);
        Poner(4, totales[i][1]);
        Gris(3);
      }
    }
    Fila();
    ++fila;
  }
  // The last block's empty row and one more.
  g.Rows(fila + 1);
}

// Writes one row for each entry under a heading row, with the amounts as the record holds them,
// not formatted. The rows are sized beforehand, so fila starts at 1 and ends at the number of
// entries.
void LlenarResumenEntradas(const std::vector<std::string>& documentos, Cuadricula& g) {
  const TablaRutasAlmacen& rutas = RutasAlmacen();
  g.Rows(1 + int(documentos.size()));
  g.Cols(11);
  for (int c = 7; c <= 10; ++c) g.ColAlignment(c, 7);
  const char* const titulos[11] = {"Cód. EDA", "Remisión", "Cod. Proveedor", "Proveedor", "Fecha", "Cód. Insumo",
                                   "Insumo",   "Subtotal", "Descuento",      "Impuesto",  "Total"};
  // Some titles have accents, so their bytes are decoded explicitly as UTF-8.
  for (int c = 0; c < 11; ++c) g.TextMatrix(0, c, QString::fromUtf8(titulos[c]));
  int fila = 1;
  for (const std::string& d : documentos) {
    const std::string p = Leido(rutas.RutaProveedores, RegProveedor::Largo, CampoDocumento(d, RegDocumento::ProveedorEmpleado));
    // Only the entry's first line names an insumo here, while the amounts beside it are those of
    // the whole entry.
    const RenglonDocumento l = LeerRenglonDocumento(d, 1);
    const std::string i = Leido(rutas.RutaInsumos, RegInsumo::Largo, l.Insumo);
    const QString fila_[11] = {F(d, RegDocumento::Consecutivo),
                               F(d, RegDocumento::Referencia),
                               F(d, RegDocumento::ProveedorEmpleado),
                               p.empty() ? kNoEncontrado : Campo(p, TipoRegistro::Proveedor, RegProveedor::Empresa),
                               F(d, RegDocumento::Fecha),
                               Q(l.Insumo),
                               i.empty() ? kNoEncontrado : Campo(i, TipoRegistro::Insumo, RegInsumo::Descripcion),
                               F(d, RegDocumento::Subtotal),
                               F(d, RegDocumento::Descuento),
                               F(d, RegDocumento::Impuesto),
                               F(d, RegDocumento::Total)};
    for (int c = 0; c < 11; ++c) g.TextMatrix(fila, c, fila_[c]);
    ++fila;
  }
  g.FixedRows(1);
  g.FixedCols(1);
}

// Fills two sheets in one pass: the first gets a row for each order line with an insumo, the
// second one row for each order, even one without lines. Both carry co and the associated
// document's number, which tie the lines to their order. avance is null when the caller shows no
// progress.
void LlenarLibroPedidos(const std::vector<std::string>& ordenes, LibroHoja& libro, Progreso* avance) {
  const TablaRutasAlmacen& rutas = RutasAlmacen();
  HojaLibro& movimientos = libro.AgregarHoja(QStringLiteral("Movto Pedidos comercial"));
  HojaLibro& pedidos = libro.AgregarHoja(QStringLiteral("Pedidos "));
  const QStringList titulosMovimientos = {"CO",          "DOC_PED",       "REG_MOV",    "ITEM", "BODEGA", "CO_MOV",
                                          "CCOSTO",      "FECHA ENTREGA", "UND_MEDIDA", "CANT", "VALOR_UNIT", "NOTAS"};
  const QStringList titulosPedidos = {"CO",       "CONSECUTIVO",   "FECHA", "NIT_FACT",      "SUC_FACT", "NIT_DESP", "SUC_DESP",
                                      "CO_FACT",  "FECHA_ENTREGA", "OC",    "DIA_EJECUCION", "NOTAS",    "VENDEDOR"};
  // Every cell written is text and centred, the headings too.
  auto Fila = [](HojaLibro& h, int fila, const QStringList& valores) {
    // Rows and columns count from 1 in the sheet and from 0 in the list: 12 values fill columns 1
    // to 12. The "@" format keeps codes such as "007" as text.
    const RangoHoja r{fila, 1, fila, int(valores.size())};
    h.FormatoNumero(r, QStringLiteral("@"));
    h.Alinear(r, 2);
    for (int c = 0; c < valores.size(); ++c) h.Texto(fila, c + 1, valores[c]);
  };
  Fila(movimientos, 1, titulosMovimientos);
  Fila(pedidos, 1, titulosPedidos);
  int filaMovimiento = 2, filaPedido = 2;
  AvancePorcentaje paso(avance);
  int64_t hechas = 0;
  for (const std::string& d : ordenes) {
    paso.Poner(++hechas, int64_t(ordenes.size()));
    const QString co = F(d, RegDocumento::CodigoZelto), solicitud = F(d, RegDocumento::DocAsociado),
                  facturacion = F(d, RegDocumento::CodigoFacturacion), entrega = F(d, RegDocumento::FechaEntrega),
                  notas = F(d, RegDocumento::Observaciones);
    int registro = 0;
    for (int i = 1; i <= RegDocumento::Renglones; ++i) {
      const RenglonDocumento l = LeerRenglonDocumento(d, i);
      if (l.Insumo.empty()) continue;
      const std::string insumo = Leido(rutas.RutaInsumos, RegInsumo::Largo, l.Insumo);
      // The values go by position and must keep the order of titulosMovimientos. facturacion fills
      // both BODEGA and CO_MOV, CCOSTO stays blank, and the order's delivery date and notes repeat
      // on each line.
      Fila(movimientos, filaMovimiento++,
           {co, solicitud, QString::number(++registro), Q(l.Insumo), facturacion, facturacion, QString(), entrega,
            Campo(insumo, TipoRegistro::Insumo, RegInsumo::Unidad), Q(l.Cantidad), Q(l.ValorUnitario), notas});
    }
    // solicitud was decoded for the sheets, so it is turned back into CP1252 to search the file.
    // The requisition is needed just for its date, which stays blank when it is not found.
    const std::string sol = Leido(rutas.RutaSolicitudes, RegDocumento::Largo, ACp1252(solicitud));
    const std::string p =
        Leido(rutas.RutaProveedores, RegProveedor::Largo, CampoDocumento(d, RegDocumento::ProveedorEmpleado));
    const QString nit = p.empty() ? QString() : Q(ExtraerDigitos(LeerCampoRecortado(p, Diseno(TipoRegistro::Proveedor).Campo(RegProveedor::Identificacion))));
    // The 13 values follow titulosPedidos: co also serves as both branches, CO_FACT and VENDEDOR,
    // nit goes in both NIT columns, and entrega in FECHA_ENTREGA and DIA_EJECUCION. The order's
    // own number goes under OC, since CONSECUTIVO takes the associated document's.
    Fila(pedidos, filaPedido++,
         {co, solicitud, sol.empty() ? QString() : F(sol, RegDocumento::Fecha), nit, co, nit, co, co, entrega,
          F(d, RegDocumento::Consecutivo), entrega, notas, co});
  }
}

void ExportarDocumentos(SesionDocumento& s) {
  // A reference, so the name chosen here is kept and proposed again next time; the store's name is
  // used just while it is blank.
  QString& nombre = CicloAlmacen().ArchivoExportacionSiesa;
  if (nombre.trimmed().isEmpty()) nombre = Almacen().AlmacenActual + QStringLiteral(".XLS");
  if (!ElegirLibro(&nombre)) return;
  const std::vector<std::string> documentos = DocumentosMarcados(s);
  // The name is asked for first; with nothing marked the export then ends without a message.
  if (documentos.empty()) return;
  Cuadricula g;
  g.FontName(QStringLiteral("Arial"));
  g.FontSize(8);
  std::vector<BordeExportacion> grises;
  LlenarExportacionDocumentos(documentos, s.Tipo(), g, grises);
  // Codes keep their zeros: the insumos' column, the column of the document's number, its
  // reference and the employee's or supplier's code, and an exit's centres. An order's or
  // entry's fifth column holds amounts, which stay numbers.
  const ColumnasTextoHoja texto =
      s.Tipo() == DocSalidas ? ColumnasTextoHoja{0, 1, 2, 5} : ColumnasTextoHoja{0, 1, 2};
  // The columns in texto are counted one higher than in the grid: the 5 of an exit is grid column
  // 4, the centre's code.
  EntregarGrilla(nombre, g, texto, false, {}, true, false, std::move(grises));
}

void ExportarResumenEntradas(SesionDocumento& s) {
  const std::vector<std::string> documentos = DocumentosMarcados(s);
  // Checked before a name is settled, so with nothing marked the user is not asked for one.
  if (documentos.empty()) return;
  // An untitled store has no name to give the workbook: the user gives one.
  QString nombre = Almacen().AlmacenActual;
  if (nombre.isEmpty()) {
    if (!ElegirLibro(&nombre)) return;
  } else {
    nombre += QStringLiteral(".XLS");
  }
  Cuadricula g;
  g.FontName(QStringLiteral("Arial"));
  g.FontSize(8);
  // At least one entry is marked by now, so the grid has a row below its heading. In the text
  // columns passed next, 3 and 6 are grid columns 2 and 5.
  LlenarResumenEntradas(documentos, g);
  // The entry's number, the remission, the supplier's and the insumo's codes as text.
  EntregarGrilla(nombre, g, {0, 1, 2, 3, 6}, true,
                 {QString(), QStringLiteral("Resumen de Entradas"), CabeceraAlmacen().NombreObra, QString(), QString(),
                  QString()},
                 true, true);
}

// Returns true only once the workbook is written; backing out of the name or of the replacement,
// or a failed write, gives false.
bool ExportarSiesa(SesionDocumento& s, bool mostrarAvance) {
  QString& nombre = CicloAlmacen().ArchivoExportacionSiesa;
  if (nombre.trimmed().isEmpty())
    nombre = QStringLiteral("PEDIDO_ZELTO_") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")) +
             QStringLiteral(".XLSX");
  if (!ElegirLibro(&nombre)) return false;
  // The same resolved path is used to ask about replacing, to write and to open, so all three
  // concern one file. The question comes before the progress window and the filling, so a refusal
  // costs no work.
  const QString destino = RutaLibroExportado(nombre);
  if (!PuedeReemplazar(destino)) return false;
  if (mostrarAvance) {
    AvanceProceso().Mostrar(QStringLiteral(" Exportación a Excel"), QStringLiteral("Iniciando la hoja..."));
    AvanceProceso().Preparar(100);
    AvanceProceso().Titulo(QStringLiteral("Exportando datos..."));
  }
  LibroHoja libro;
  // With nothing marked both sheets hold just their headings.
  LlenarLibroPedidos(DocumentosMarcados(s), libro, mostrarAvance ? &AvanceProceso() : nullptr);
  if (mostrarAvance) {
    AvanceProceso().Paso(100);
    AvanceProceso().Titulo(QStringLiteral("Cerrando Excel..."));
  }
  QString error;
  const bool escrito = libro.Grabar(destino, &error);
  // Hidden before the result is looked at, so the progress window does not stay open behind the
  // error message.
  if (mostrarAvance) AvanceProceso().Ocultar();
  if (!escrito) {
    MsgBox(error, Msg::Critico);
    return false;
  }
  AbrirDocumentoPermitido(destino, ClaseDocumento::Hoja);
  return true;
}

}  // namespace velmara
