/*
 * Builds the column table of the document window and fits it to a document kind, a view and the
 * user's rights. DefinirColumnasDocumento gives each column its caption, its place in the record,
 * its format and its place on the card; AjustarColumnasDocumento then takes that table and sets
 * what is hidden, locked, moved or resized. The second works by overrides in a fixed order,
 * general rules first and the operator's locks last, so moving a step changes the result. Column
 * numbers count from 1 throughout, and column c is element c - 1.
 */
#include "documents/columnas_documento.h"

#include "documents/grabar_documento.h"
#include "kernel/permisos.h"

namespace velmara {

// The kind is the index itself, hence the empty first word. PrepararDatosTipoDocumento builds the
// picture names from this word in lower case.
const char* PalabraTipoDocumento(int tipo) {
  static const char* const palabras[] = {"", "SOL", "ODC", "ING", "EDA", "SDA", "TRA"};
  return tipo >= 1 && tipo <= 6 ? palabras[tipo] : "";
}

DatosTipoDocumento PrepararDatosTipoDocumento(const OpcionesDocumento& o) {
  DatosTipoDocumento d;
  static const char* const titulos[] = {"", "Solicitud de Insumos", "Ordenes de Compra", "Ingresos de Insumos",
                                        "Entradas de Almacén", "Salidas de Almacén", "Traslados de Insumos"};
  // Must come before titulos is indexed; another kind gets the default data, with no title or
  // path.
  if (o.Tipo < 1 || o.Tipo > 6) return d;
  d.Titulo = QString::fromUtf8(titulos[o.Tipo]);
  d.Ruta = RutaDocumentosTipo(o.Tipo);
  const QString p = QString::fromLatin1(PalabraTipoDocumento(o.Tipo)).toLower();
  d.ImagenTabla = p + QStringLiteral("01.bmp");
  // For requisitions the special edition wins over directed ones when both options are set. Orders
  // look only at their export option and ignore the special edition. The other kinds follow the
  // pattern of their word: incomes use "ing02.bmp", or "ing02b.bmp" in the special edition.
  if (o.Tipo == DocSolicitudes)
    d.ImagenFicha = o.EdicionEspecial ? QStringLiteral("sol02b.bmp")
                    : o.DireccionarSolicitudes ? QStringLiteral("sol04.bmp")
                                               : QStringLiteral("sol02.bmp");
  else if (o.Tipo == DocOrdenes)
    d.ImagenFicha = o.HabilitarExportacionSiesa ? QStringLiteral("odc02b.bmp") : QStringLiteral("odc02.bmp");
  else
    d.ImagenFicha = p + (o.EdicionEspecial ? QStringLiteral("02b.bmp") : QStringLiteral("02.bmp"));
  return d;
}

namespace {

// One header column as DefinirColumnasDocumento reads it; the captions are UTF-8 and must be
// converted as such for their accents to survive.
struct Encabezado {
  const char* titulo;
  int ancho;
  const char* formato;  // nullptr: blanks of the field's length (8 for the date)
  int alineacion;
};

// Columns 1..23: caption, width, format, alignment.
constexpr Encabezado kEncabezados[23] = {
    {"Consecutivo", 80, nullptr, 0},        {"Referencia", 80, nullptr, 0},
    {"Proveedor/Empleado", 80, nullptr, 0}, {"Fecha", 80, nullptr, 1},
    {"Cuenta PUC", 80, nullptr, 0},         {"Frente", 80, nullptr, 0},
    {"Subtipo", 80, nullptr, 0},            {"Tipo IVA", 12, nullptr, 0},
    {"Subtotal", 100, "#######0.00%", 1},   {"Descuento", 100, "#######0.00%", 1},
    {"Impuesto", 100, "#######0.00%", 1},   {"Total", 100, "#######0.00%", 1},
    {"Observaciones", 100, nullptr, 0},     {"Anulado", 12, nullptr, 0},
    {"Doc asociado", 80, nullptr, 0},       {"Aprobado", 30, "X", 2},
    {"Cumplido", 30, nullptr, 2},           {"Cerrado", 30, "X", 2},
    {"Factura", 80, nullptr, 0},            {"Pagada", 10, "X", 0},
    {"Código Zelto", 80, nullptr, 0},       {"Fecha Entrega", 80, nullptr, 0},
    {"Código Facturación", 80, nullptr, 0},
};

std::string Blancos(int n) { return std::string(size_t(n), ' '); }

// Sets both flags outright over an inclusive range, clearing them when given false. Ocultar and
// Bloquear only add one flag each and leave the other as it was.
void FijarTodo(std::vector<ColumnaDocumento>& cols, int desde, int hasta, bool oculta, bool bloqueada) {
  for (int c = desde; c <= hasta; ++c) {
    cols[size_t(c - 1)].Oculta = oculta;
    cols[size_t(c - 1)].Bloqueada = bloqueada;
  }
}
void Ocultar(std::vector<ColumnaDocumento>& cols, int desde, int hasta) {
  for (int c = desde; c <= hasta; ++c) cols[size_t(c - 1)].Oculta = true;
}
void Bloquear(std::vector<ColumnaDocumento>& cols, int desde, int hasta) {
  for (int c = desde; c <= hasta; ++c) cols[size_t(c - 1)].Bloqueada = true;
}
// With editable false the lock is left alone, not set: the column shows with whatever lock the
// earlier steps gave it.
void Mostrar(std::vector<ColumnaDocumento>& cols, int c, bool editable) {
  cols[size_t(c - 1)].Oculta = false;
  if (editable) cols[size_t(c - 1)].Bloqueada = false;
}
// Field f of every line.
void CampoRenglones(std::vector<ColumnaDocumento>& cols, int f, bool oculta, bool bloqueada) {
  // False means "leave as it is" here, unlike in FijarTodo, so this cannot bring a hidden or
  // locked field back.
  for (int k = 1; k <= RenglonesDocumento; ++k) {
    ColumnaDocumento& c = cols[size_t(ColumnaRenglon(k, f) - 1)];
    if (oculta) c.Oculta = true;
    if (bloqueada) c.Bloqueada = true;
  }
}

// Both functions below ask this, so the card's place for column 6 and the record field behind it
// change for the same kinds.
bool AlmacenEnColumna6(int tipo) { return tipo == DocIngresos || tipo == DocTraslados; }

// Card views: where the cells of the four totals stand and how wide they are.
constexpr int kXTotalesFicha = 658, kAnchoTotalesFicha = 748 - kXTotalesFicha - 1;

}  // namespace

// The result depends on the options and on the right to see prices, not on the view.
// RecalcularTotalesRegistroDocumento uses this table directly, without AjustarColumnasDocumento,
// so the places and formats of the lines must be complete here.
std::vector<ColumnaDocumento> DefinirColumnasDocumento(const OpcionesDocumento& o) {
  const DisenoRegistro& d = Diseno(TipoRegistro::Documento);
  std::vector<ColumnaDocumento> cols(static_cast<size_t>(NumColumnasDocumento));
  for (int k = 1; k <= RegDocumento::CamposEncabezado; ++k) {
    const Encabezado& e = kEncabezados[k - 1];
    ColumnaDocumento& c = cols[size_t(k - 1)];
    c.Titulo = QString::fromUtf8(e.titulo);
    c.Inicio = d.Inicio(k);
    c.Largo = d.Campo(k).largo;
    c.Ancho = e.ancho;
    c.Alineacion = e.alineacion;
    // Text columns take as many characters as their format has blanks.
    static const int blancos[24] = {0, 9, 9, 9, 8, 9, 9, 5, 1, 0, 0, 0, 0, 600, 1, 9, 0, 1, 0, 10, 0, 9, 8, 9};
    // This list is indexed by the column number itself, with an unused first entry, while
    // kEncabezados starts at 0. Its zeros between columns 9 and 20 belong to columns that bring
    // their own format.
    c.Formato = e.formato ? std::string(e.formato) : Blancos(blancos[k]);
    c.Obligatoria = k <= 4;
  }
  if (o.Tipo == DocEntradas) cols[1].Titulo = QStringLiteral("Remisión");
  for (int k = 1; k <= RenglonesDocumento; ++k) {
    static const char* const titulos[] = {"Código insumo", "Cantidad", "Valor Unitario", "Descuento/Centro de Costos",
                                          "Impuesto Particular"};
    static const int anchos[] = {80, 80, 100, 60, 60};
    static const char* const formatos[] = {"         ", "######0.00", "#######0.00", "#######0.00%", "#######0.00%"};
    for (int f = 1; f <= 5; ++f) {
      ColumnaDocumento& c = cols[size_t(ColumnaRenglon(k, f) - 1)];
      // The line's places come from the record layout, so only captions, widths and formats are
      // kept in the lists here.
      const CampoRegistro campo = d.CampoRenglon(k, f);
      c.Titulo = QString::fromUtf8(titulos[f - 1]);
      c.Inicio = campo.inicio;
      c.Largo = campo.largo;
      c.Ancho = anchos[f - 1];
      c.Formato = formatos[f - 1];
      c.Alineacion = f == 1 ? 0 : 1;
    }
    // The fourth field holds a code instead of a discount. The blank format is what makes it text:
    // TextoCeldaDocumento returns it untouched, where the number format would show a code that
    // reads 0 as empty.
    if (o.CuartoEsCentro()) {
      ColumnaDocumento& c = cols[size_t(ColumnaRenglon(k, 4) - 1)];
      c.Largo = RegDocumento::LargoCentroRenglon;
      c.Ancho = 80;
      c.Formato = Blancos(9);
      c.Alineacion = 0;
    }
  }
  // The card's places.
  auto Lugar = [&](int c, int x, int y) {
    cols[size_t(c - 1)].XFicha = x;
    cols[size_t(c - 1)].YFicha = y;
  };
  // Columns 1 to 4 go down the left side and 5 to 8 down the right, on the same four rows 16
  // pixels apart.
  const int filas[] = {74, 90, 106, 122};
  for (int i = 0; i < 4; ++i) {
    Lugar(1 + i, 121, filas[i]);
    Lugar(5 + i, 870, filas[i]);
  }
  // The other store's path of an income or transfer takes the first row's free width,
  // where the other kinds show the account, so that a whole path shows.
  if (AlmacenEnColumna6(o.Tipo)) Lugar(6, 434, 74);
  Lugar(19, 870, 106);
  // Columns 21, 22 and 23 reuse the places of 5, 7 and 8. They are shown only for orders with the
  // export option, where AjustarColumnasDocumento keeps those three hidden.
  Lugar(21, 870, 74);
  Lugar(22, 870, 106);
  Lugar(23, 870, 122);
  Lugar(13, 40, 639);
  cols[12].AnchoCajaFicha = 463;
  cols[12].AltoFicha = 62;
  // The totals' cells stand right of their captions on the picture (the longest,
  // "Descuento", ends at x 655) and end before the totals box at 748.
  for (int i = 0; i < 4; ++i) Lugar(9 + i, kXTotalesFicha, 638 + 16 * i);
  const bool sinValor = o.CuartoEsCentro();
  for (int k = 1; k <= RenglonesDocumento; ++k) {
    const int y = 158 + 16 * k;
    Lugar(ColumnaRenglon(k, 1), 40, y);
    Lugar(ColumnaRenglon(k, 2), 505, y);
    Lugar(ColumnaRenglon(k, 3), sinValor ? 0 : 647, y);
    Lugar(ColumnaRenglon(k, 4), sinValor ? 647 : 849, y);
    Lugar(ColumnaRenglon(k, 5), sinValor ? 728 : 910, y);
  }
  // The rights area of a kind is its number plus one. Only the formats of the four totals are
  // masked; CalcularTotalesDocumento reads the lines' formats alone, so the totals come out the
  // same for a user who may not see them.
  if (!TieneDerecho(o.Tipo + 1, DerechoVerPrecios))
    for (int c = 9; c <= 12; ++c) cols[size_t(c - 1)].Formato = "************";
  return cols;
}

// Gives shorter captions than the table for the line fields. CampoDeColumna turns a column into
// its field within the line, so one answer serves every line.
QString RotuloFichaDocumento(int columna, const OpcionesDocumento& o) {
  if (columna >= RegDocumento::Subtotal && columna <= RegDocumento::Total)
    return QString::fromUtf8(kEncabezados[columna - 1].titulo);
  if (columna == RegDocumento::Observaciones) return QString::fromUtf8(kEncabezados[columna - 1].titulo);
  switch (CampoDeColumna(columna)) {
    case 1: return QStringLiteral("Código");
    case 2: return QStringLiteral("Cantidad");
    case 3: return QStringLiteral("Valor Unitario");
    case 4: return o.CuartoEsCentro() ? QStringLiteral("Centro de Costos") : QStringLiteral("Descuento");
    case 5: return QStringLiteral("Impuesto");
    default: return {};
  }
}

// Steps 1 to 4 set a common start, 5 or 6 the view, 7 and 8 the columns tied to the special
// edition, and 9 the user's rights. A table of another size is left untouched and the default
// margins come back, since the steps index fixed columns.
AjusteVistaDocumento AjustarColumnasDocumento(std::vector<ColumnaDocumento>& cols, int vista, const OpcionesDocumento& o) {
  AjusteVistaDocumento r;
  if (cols.size() != size_t(NumColumnasDocumento)) return r;
  const int t = o.Tipo;
  const DisenoRegistro& d = Diseno(TipoRegistro::Documento);
  // 1. Captions; everything shown and editable.
  cols[1].Titulo = t == DocEntradas ? QStringLiteral("Remisión") : QStringLiteral("Referencia");
  // Clears the flags left by an earlier call, so those of the result depend only on this view,
  // kind and user.
  FijarTodo(cols, 1, NumColumnasDocumento, false, false);
  // 2.
  FijarTodo(cols, 5, 6, true, true);
  FijarTodo(cols, 9, 12, true, true);
  Ocultar(cols, 14, 14);
  Ocultar(cols, 21, 23);
  // 3. Incomes and transfers keep the other store where the others keep the front and
  // the start of the observations.
  ColumnaDocumento& c6 = cols[5];
  ColumnaDocumento& c13 = cols[12];
  // Both branches write the place and length in full, so column 6 and the observations do not
  // depend on what an earlier call left. The observations must move together with column 6,
  // because the store's path takes up their beginning.
  if (AlmacenEnColumna6(t)) {
    c6.Titulo = QStringLiteral("Almacén");
    c6.Inicio = RegDocumento::CampoAlmacenTraslado.inicio;
    c6.Largo = RegDocumento::CampoAlmacenTraslado.largo;
    c6.Formato = Blancos(100);
    c6.Ancho = 352;
    c13.Inicio = RegDocumento::CampoObservacionesTraslado.inicio;
    c13.Largo = RegDocumento::CampoObservacionesTraslado.largo;
  } else {
    c6.Titulo = QStringLiteral("Frente");
    c6.Inicio = d.Inicio(RegDocumento::Frente);
    c6.Largo = d.Campo(RegDocumento::Frente).largo;
    c6.Ancho = 80;
    c6.Formato = Blancos(9);
    c13.Inicio = d.Inicio(RegDocumento::Observaciones);
    c13.Largo = d.Campo(RegDocumento::Observaciones).largo;
  }
  // 4.
  Bloquear(cols, 15, 15);
  // Hidden and locked to begin with; a later Mostrar opens single columns, and with editable false
  // it shows one that stays locked.
  FijarTodo(cols, 16, 20, true, true);
  if (vista != 0) {
    // 5. Card views.
    if (t == DocSolicitudes || t == DocIngresos || t == DocSalidas || t == DocTraslados) {
      if (t == DocSalidas) Mostrar(cols, 5, true);
      if (t != DocSolicitudes) Mostrar(cols, 6, true);
      // These four kinds show no unit value in their lines on the card.
      CampoRenglones(cols, 3, true, true);
      if (t == DocSolicitudes) {
        CampoRenglones(cols, 5, true, true);
        // The fourth field stays in a requisition only when requisitions are directed.
        if (!o.DireccionarSolicitudes) CampoRenglones(cols, 4, true, true);
      } else if (t == DocIngresos || t == DocTraslados) {
        CampoRenglones(cols, 4, true, true);
        CampoRenglones(cols, 5, true, true);
      } else {
        // An exit's tax field is hidden without being locked.
        CampoRenglones(cols, 5, true, false);
      }
    } else {
      // Of the four totals only the tax becomes an open cell; 9, 10 and 12 keep the hidden and
      // locked flags of step 2.
      Mostrar(cols, 11, true);
      if (t == DocEntradas) {
        Mostrar(cols, 5, true);
        Mostrar(cols, 19, true);
      }
      if (t == DocOrdenes && o.HabilitarExportacionSiesa)
        for (int c = 21; c <= 23; ++c) Mostrar(cols, c, true);
    }
    for (int c = 9; c <= 12; ++c) cols[size_t(c - 1)].Ancho = kAnchoTotalesFicha;
    r.Flechas = vista == 1;
    r.Margen = 0;
  } else {
    // 6. Table view.
    if (t == DocSolicitudes || t == DocSalidas) {
      r.Margen = 343;
      // Hiding to the end takes all the lines away too, so the approval columns have to be shown
      // after it. Column 16 opens for editing, while 17 only shows.
      Ocultar(cols, 7, NumColumnasDocumento);
      if (t == DocSolicitudes) {
        Mostrar(cols, 16, true);
        Mostrar(cols, 17, false);
      }
    } else if (t == DocOrdenes || t == DocEntradas) {
      r.Margen = t == DocOrdenes ? 160 : 180;
      Ocultar(cols, 7, 8);
      Ocultar(cols, 11, NumColumnasDocumento);
      // Shown again after the range above hid 11 and 12; the lock from step 2 stays, so the
      // amounts are read only in the table.
      for (int c = 9; c <= 12; ++c) Mostrar(cols, c, false);
      if (t == DocOrdenes) {
        Mostrar(cols, 16, true);
        Mostrar(cols, 17, false);
      }
    } else {
      r.Margen = 180;
      Ocultar(cols, 7, NumColumnasDocumento);
      Mostrar(cols, 6, true);
      // Replaces the 352 of step 3, which is meant for the card.
      c6.Ancho = 400;
    }
    Ocultar(cols, 5, 5);
    // The table has room for the whole captions "Proveedor/Empleado", "Aprobado" and
    // "Cumplido" (the card keeps the code's box narrow before the description beside it);
    // an order's four amounts give up 10 pixels each so that its row keeps inside the frame.
    cols[2].Ancho = 120;
    cols[15].Ancho = cols[16].Ancho = 60;
    if (t == DocOrdenes)
      for (int c = 9; c <= 12; ++c) cols[size_t(c - 1)].Ancho = 90;
    r.Flechas = true;
  }
  // 7.
  Ocultar(cols, 7, 8);
  // Hides 7, 8 and 15 in both views whatever the steps above showed. Step 8 must follow, or the
  // special edition would lose 7 and 8 again.
  Ocultar(cols, 15, 15);
  // 8.
  if (o.EdicionEspecial && vista != 0 && (t == DocEntradas || t == DocSalidas)) {
    Mostrar(cols, 7, false);
    Mostrar(cols, 8, false);
  }
  // 9. Operators.
  if (Permisos().NivelAcceso == 0) return r;
  // The same kind-plus-one area as in DefinirColumnasDocumento: a requisition, kind 1, uses area
  // 2. From here on columns are only locked, so a missing right never hides one and a held right
  // never opens one that the view had locked.
  const int area = t + 1;
  if (!TieneDerecho(area, DerechoModificarCodigos)) Bloquear(cols, 1, 1);
  const bool precios = TieneDerecho(area, DerechoModificarPrecios);
  if (vista == 0) {
    if (!precios) Bloquear(cols, 9, 12);
  } else if (!precios) {
    // The false leaves the hidden flags as the card step set them. The fourth field is left open
    // for exits alone; the tax total, opened above for orders and entries, is closed again with
    // the line prices.
    CampoRenglones(cols, 3, false, true);
    if (t != DocSalidas) CampoRenglones(cols, 4, false, true);
    CampoRenglones(cols, 5, false, true);
    Bloquear(cols, 11, 11);
  }
  // The date stays the user's right in every view (the table view too).
  if (!TieneDerecho(area, DerechoModificarFecha)) Bloquear(cols, 4, 4);
  // Affects the kinds whose table view opened column 16; elsewhere step 4 has already locked it.
  if (!TieneDerecho(area, DerechoAprobar)) Bloquear(cols, 16, 16);
  return r;
}

}  // namespace velmara
