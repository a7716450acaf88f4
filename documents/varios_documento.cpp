// "Comandos Varios" of the document window and the commands on the lines of the card:
// delete, insert, copy, cut and paste a line, sort the lines, paste insumos from the
// system clipboard, merge repeated insumos, take pending quantities, multiply or fill the
// unit values, and blank the lines without quantity of the whole file.
#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>

#include "documents/celdas_documento.h"
#include "documents/grabar_documento.h"
#include "documents/sesion_documento.h"
#include "documents/validar_documento.h"
#include "editor/dialogo_columna.h"
#include "editor/teclas_editor.h"
#include "kernel/almacen.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/indices_almacen.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "kernel/transaccion.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"

namespace velmara {

namespace {
// Turns a menu entry's number or a key press into an operation on the lines of the current
// document or on the whole document file. The menu goes through EjecutarVariosDocumento and the
// keys through TeclaRenglones and EjecutarTeclaRenglones, and several entries just send the
// shortcut's key, so both paths meet in the same routines. The line operations change cells of the
// editor's row, then redraw the lines. EliminarSinCantidad instead rewrites stored records inside
// one transaction, with the editor's file closed, and reads the window again afterwards.
constexpr int kCtrlShift = Mayus::Ctrl | Mayus::Shift;

// Kinds as bits (bit t for kind t).
constexpr unsigned K(int t) { return 1u << t; }
// Bits 1 to 6, that is 2 + 4 + 8 + 16 + 32 + 64 = 126; bit 0 stays unused because kinds count from
// 1. So kTodos & ~K(1) is 124, every kind but the first.
constexpr unsigned kTodos = K(1) | K(2) | K(3) | K(4) | K(5) | K(6);

struct EntradaVarios {
  const char* Texto;
  unsigned Vistas[3];  // the kinds that see it in the table, "1 x 1" and creation views
};
// The position is the command's number: index i is entry i + 1 in the switch of
// EjecutarVariosDocumento. Moving or inserting a row also shifts kEntradaRecursos, the text
// replaced at index 14 and the number in the name given to OrdenVentana. A mask of 0 hides the
// entry in that view for every kind.
const EntradaVarios kEntradas[NumComandosVarios] = {
    {"Duplicar [Ctrl+May+D]", {kTodos, kTodos, kTodos}},
    {"Mover Renglones [Ctrl+May+M]", {kTodos, 0, 0}},
    {"Copiar Renglón [Ctrl+May+C]", {kTodos, 0, 0}},
    {"Cortar Renglón [Ctrl+May+X]", {kTodos, 0, 0}},
    {"Pegar Renglón [Ctrl+May+V]", {kTodos, 0, 0}},
    {"Llenar Columna [Ctrl+May+L]", {kTodos, 0, 0}},
    {"Eliminar Renglón [May+Suprimir]", {0, kTodos, kTodos}},
    {"Insertar Renglón [May+Insertar]", {0, kTodos, kTodos}},
    {"Ordenar la matriz [Ctrl+May+O]", {0, kTodos, kTodos}},
    {"Editar Componente [Ctrl+Abajo]", {0, kTodos, 0}},
    {"Usar Pendientes Totales [Ctrl+May+U]", {0, kTodos & ~K(1), kTodos & ~K(1)}},
    {"Descuento Equivalente [Ctrl+D]", {0, 0, 0}},
    {"Enviar Documento [Ctrl+May+N]", {0, K(1), 0}},
    {"Anular/Activar Documento [Ctrl+May+A]", {0, kTodos, kTodos}},
    {"Desasociar Orden de Compra", {0, K(2) | K(4), K(2) | K(4)}},
    {"Consolidar Insumos", {0, kTodos, kTodos}},
    {"Factor Precios [Ctrl+May+F]", {0, K(2) | K(3) | K(4) | K(6), K(2) | K(3) | K(4) | K(6)}},
    {"Resumen de Entradas", {K(2), 0, 0}},
    {"Cargar Centro de Costos [Ctrl+May+K]", {0, K(5), K(5)}},
    {"Grabar Como Plantilla [Ctrl+May+G]", {0, kTodos, kTodos}},
    {"Cargar Plantilla [Ctrl+May+P]", {0, 0, kTodos}},
    {"Purgar Documentos [Ctrl+May+E]", {kTodos, kTodos, 0}},
    {"Actualizar Recursos Zelto", {0, K(2) | K(4), 0}},
    {"Exportar Documentos", {kTodos, 0, 0}},
    {"Generar RQ", {K(2), K(2), 0}},
    {"Pegar Insumos [Ctrl+Alt+V]", {0, kTodos, kTodos}},
    {"Deshacer Cambios [Ctrl+May+Z]", {kTodos, kTodos, kTodos}},
};
// Counted from 1, like the entry numbers, so its row in kEntradas is index 22.
constexpr int kEntradaRecursos = 23;

std::string Recortado(std::string_view s) { return std::string(RecortarEspacios(s)); }

// Plain decimal text of a number written into a cell.
std::string Decimal(double v) { return TextoDecimalCorto(v); }

// Trims before converting, since a cell or a field read from a record may carry padding around the
// number.
double Valor(std::string_view celda) { return ValorNumericoDocumento(RecortarEspacios(celda)); }
}  // namespace

QStringList TextosComandosVarios(int tipo) {
  QStringList t;
  for (const EntradaVarios& e : kEntradas) t << QString::fromUtf8(e.Texto);
  // Index 14 is entry 15. Only the wording changes for orders; the command run is the same.
  if (tipo == DocOrdenes) t[14] = QStringLiteral("Desasociar Solicitud de Insumos");
  return t;
}

// Returns one flag per entry in menu order, true meaning hidden, the opposite of the masks in the
// table. For a mask K(2) | K(4) = 20, kind 2 gives 20 & 4 = 4 and is shown, while kind 3 gives 20
// & 8 = 0 and is hidden.
std::vector<bool> OcultosComandosVarios(int vista, int tipo, bool actualizarRecursos) {
  std::vector<bool> o;
  // A view outside 0..2 is taken as the nearest one, so the index stays inside Vistas.
  const size_t v = size_t(std::clamp(vista, 0, 2));
  for (int i = 1; i <= NumComandosVarios; ++i) {
    bool visible = (kEntradas[i - 1].Vistas[v] & K(tipo)) != 0;
    // The configuration can only take this entry away; it never shows it where the table's mask
    // hides it.
    if (i == kEntradaRecursos && !actualizarRecursos) visible = false;
    o.push_back(!visible);
  }
  return o;
}

// ---- The menu ----

void SesionDocumento::MenuVarios() {
  if (!Config().VerComandosCrearVarios) return;
  ModeloEditor& e = Editor();
  auto& s = ServiciosVentanasEditor();
  // Without a menu service the answer is 0, which EjecutarVariosDocumento discards as out of
  // range.
  const int n = s.PedirComandoVarios
                    ? s.PedirComandoVarios(TextosComandosVarios(o_.Tipo),
                                           OcultosComandosVarios(e.ModoEditor, o_.Tipo, Config().ActualizarRecursosZelto))
                    : 0;
  EjecutarVariosDocumento(n);
}

// Follows the path of a typed key: the window handles it first, and the edit box gets it only if
// the code is not zero after that. Menu entries sent this way therefore behave as their shortcuts
// do.
void SesionDocumento::EnviarTecla(int codigo, int shift) {
  TeclaVentana(codigo, shift);
  if (codigo != 0) TeclaCaja(codigo, shift);
}

QStringList SesionDocumento::ArchivosEscritos() const {
  const TablaRutasAlmacen& r = RutasAlmacen();
  return {r.RutaPrincipal, r.RutaInsumos,  r.RutaCentros, r.RutaProveedores, r.RutaContratos,
          r.RutaImputaciones, r.RutaSolicitudes, r.RutaOrdenes, r.RutaIngresos, r.RutaEntradas,
          r.RutaSalidas, r.RutaTraslados};
}

QString SesionDocumento::PresupuestoLeido() const {
  // The budget files a save of the rows shown would read: none while no row compares a
  // figure of the budget (an exit to a centre without an item is saved whatever the budget).
  const ModeloEditor& e = Editor();
  // Goes through the visible rows, bounded by the rows of cells that exist, and maps each one to
  // its cells with RenglonCeldas, which counts from 1. The first row that needs the budget settles
  // the answer, because the list of files is the same for any row.
  for (int i = 1; i <= std::min<int>(e.RenglonesVisibles, int(e.CeldasEditor.size())); ++i)
    if (GrabacionLeePresupuesto(e.CeldasEditor[size_t(e.RenglonCeldas(i) - 1)], Contexto(i)))
      return QStringLiteral("ZLT REC APU ITM FRN ACT FCP");
  return {};
}

void SesionDocumento::EjecutarVariosDocumento(int entrada) {
  // Also covers the 0 that MenuVarios passes when there is no menu service.
  if (entrada < 1 || entrada > NumComandosVarios) return;
  // The gate first: each entry by its number, with the files it reads and writes.
  const OrdenEnCurso orden = OrdenVentana(QStringLiteral("Documento|Varios %1").arg(entrada));
  if (!orden) return;
  ModeloEditor& e = Editor();
  const ServiciosDocumento& s = ServiciosDocumentos();
  // Services left empty are skipped, so the entry does nothing beyond the final synchronisation.
  auto Gancho = [this](const std::function<void(SesionDocumento&)>& g) {
    if (g) g(*this);
  };
  switch (entrada) {
    case 1: EnviarTecla('D', kCtrlShift); break;
    case 2: EnviarTecla('M', kCtrlShift); break;
    case 3: EnviarTecla('C', kCtrlShift); break;
    case 4: EnviarTecla('X', kCtrlShift); break;
    case 5: EnviarTecla('V', kCtrlShift); break;
    case 6: EnviarTecla('L', kCtrlShift); break;
    case 7: Lineas.Eliminar(true); break;
    case 8: Lineas.Insertar(true); break;
    case 9: EnviarTecla('O', kCtrlShift); break;
    case 10: ComandoControlAbajo(); break;
    case 11: UsarPendientes(); break;
    case 12: DescuentoEquivalente(); break;
    case 13: EnviarTecla('N', kCtrlShift); break;
    case 14: EnviarTecla('A', kCtrlShift); break;
    case 15: DesvincularOrdenEntrada(); break;
    case 16: ConsolidarInsumos(true); break;
    case 17: MultiplicarPrecios(); break;
    case 18: Gancho(s.ExportarResumenEntradas); break;
    case 19: Gancho(s.CargarRecursosCentro); break;
    case 20: EnviarTecla('G', kCtrlShift); break;
    case 21: EnviarTecla('P', kCtrlShift); break;
    case 22: Gancho(s.PurgarDocumentos); break;
    case 23:
      // Needs the cursor on an existing record, 1 to NumRegistros; a row past the last record has
      // nothing to read.
      if (s.RecogerInsumosParaRecursos && e.RegistroEnCursor() >= 1 && e.RegistroEnCursor() <= e.NumRegistros)
        s.RecogerInsumosParaRecursos(e.LeerRegistroEditor(e.RegistroEnCursor()));
      break;
    case 24: Gancho(s.ExportarDocumentos); break;
    case 25: Gancho(s.ExportarSiesa); break;
    case 26: MatrizPegar(); break;
    case 27: EnviarTecla('Z', kCtrlShift); break;
    default: return;
  }
  // Reached after every entry that was run, including those that only sent a key or whose service
  // is empty.
  Sincronizar();
}

// ---- Keys of the card views ----

SesionDocumento::TeclaLinea SesionDocumento::TeclaRenglones(int codigo, int shift) const {
  using L = TeclaLinea;
  // Ctrl+D (an equivalent discount) does nothing in any view.
  if (shift == Mayus::Ctrl && codigo == 'D') return L::Descuento;
  const int t = o_.Tipo;
  // Pending quantities fill the current document's lines in the table view too.
  if (shift == kCtrlShift && codigo == 'U' && !Editor().CeldasEditor.empty())
    return t == DocSolicitudes ? L::Ninguna : L::Pendientes;
  // The order of the tests matters: pending quantities are recognised above this line because they
  // also work without a card, while every key below needs one.
  if (SinFicha()) return L::Ninguna;
  if (shift == Mayus::Shift && codigo == Tecla::Suprimir) return L::Eliminar;
  if (shift == Mayus::Shift && codigo == Tecla::Insertar) return L::Insertar;
  if (shift == (Mayus::Ctrl | Mayus::Alt) && codigo == 'V') return L::Matriz;
  // Modifiers are compared for equality, so an extra Alt held with Ctrl+Shift matches none of the
  // letters below.
  if (shift != kCtrlShift) return L::Ninguna;
  switch (codigo) {
    case 'C': return L::Copiar;
    case 'X': return L::Cortar;
    case 'V': return L::Pegar;
    case 'O': return L::Ordenar;
    case 'F': return t == DocOrdenes ? L::Factor : L::Ninguna;
    case 'R': return t == DocOrdenes || t == DocEntradas ? L::Precios : L::Ninguna;
    default: return L::Ninguna;
  }
}

void SesionDocumento::EjecutarTeclaRenglones(TeclaLinea l) {
  using L = TeclaLinea;
  switch (l) {
    case L::Ninguna:
    case L::Descuento: DescuentoEquivalente(); break;
    case L::Eliminar: Lineas.Eliminar(true); break;
    case L::Insertar: Lineas.Insertar(true); break;
    case L::Matriz: MatrizPegar(); break;
    case L::Copiar: Lineas.Copiar(); break;
    // The comma operator fixes the order: GuardarCaja finishes before the lines are changed. The
    // same holds for the cases below.
    case L::Cortar: GuardarCaja(), Lineas.Cortar(); break;
    case L::Pegar: GuardarCaja(), Lineas.Pegar(); break;
    case L::Ordenar: GuardarCaja(), Lineas.Ordenar(); break;
    case L::Pendientes: GuardarCaja(), UsarPendientes(); break;
    case L::Factor: GuardarCaja(), MultiplicarPrecios(); break;
    case L::Precios: GuardarCaja(), PreciosRefrescar(); break;
  }
}

// ---- The lines ----

RenglonesFicha SesionDocumento::Renglones() {
  OrigenRenglones.resize(size_t(RenglonesDocumento));
  return RenglonesFicha(kFormaRenglonesDocumento, Fila(1), &OrigenRenglones);
}

int SesionDocumento::RenglonActual() const { return RenglonDeColumna(Editor().ColumnaActual); }

void SesionDocumento::RedibujarRenglones() { Editor().RefrescarEditor(0); }

// Starts from the hooks of GanchosLineas and replaces those that depend on the document's lines.
// The lambdas capture this session, so the hooks must not be used once it is gone.
GanchosRenglones SesionDocumento::GanchosLineasDocumento() {
  GanchosRenglones g = GanchosLineas();
  g.Renglones = [this] { return Renglones(); };
  g.RenglonActual = [this] { return RenglonActual(); };
  g.CalcularTotales = [this] { CalcularTotales(); };
  g.PreguntaOrdenar = QStringLiteral("En realidad desea ordenar alfabéticamente\rlos insumos del Documento?\r");
  g.TituloOrdenar = QStringLiteral("Ordenar los Insumos");
  return g;
}

void SesionDocumento::MatrizPegar() {
  ModeloEditor& e = Editor();
  if (SinFicha()) return;
  const QClipboard* portapapeles = QGuiApplication::clipboard();
  // Converted to Windows-1252, the encoding of the cells, before it is split into rows.
  const std::string texto = portapapeles ? ACp1252(portapapeles->text()) : std::string();
  if (RecortarEspacios(texto).empty()) return;
  const bool conPrecios = o_.Tipo == DocOrdenes || o_.Tipo == DocEntradas;
  bool desconocidos = false;
  const auto filas = FilasPortapapeles(texto);
  // Rows beyond the last line have no line to go to.
  for (size_t r = 0; r < filas.size() && r < size_t(RenglonesDocumento); ++r) {
    const std::vector<std::string>& f = filas[r];
    const int k = int(r) + 1;
    const std::string codigo = Recortado(f[0]);
    if (codigo.empty()) continue;
    if (IndiceBuscarCodigo(IndicesAlmacen().IndiceInsumos, codigo) <= 0) {
      // Only remembered here, so that one message at the end stands for all the unknown codes and
      // the known ones are still pasted.
      desconocidos = true;
      continue;
    }
    // Takes the clipboard column counted from 1. A column the row does not have leaves the cell
    // unchanged, so a row with just the code keeps the line's quantity.
    auto Poner = [&](size_t columna, int campo) {
      if (columna <= f.size()) e.GuardarCelda(Recortado(f[columna - 1]), 1, ColumnaRenglon(k, campo));
    };
    Poner(1, 1);
    Poner(3, 2);
    if (conPrecios) {
      Poner(5, 3);
      Poner(7, 4);
      Poner(8, 5);
    }
    // Checked as a typed code is: a missing unit value takes the insumo's price, a
    // missing tax the current rate.
    ValidacionPendiente = true;
    ValidarCampo(ColumnaRenglon(k, 1), true, true);
  }
  // Once for the whole paste, after the checks have filled in prices and taxes.
  CalcularTotales();
  RedibujarRenglones();
  if (desconocidos)
    MsgBox(QStringLiteral("Algunos de los Insumos del portapapeles que intentó pegar, no existen en el almacén"),
           Msg::Exclamacion, QStringLiteral("Pegar Insumos"));
}

void SesionDocumento::ConsolidarInsumos(bool mostrarMensaje) {
  ModeloEditor& e = Editor();
  if (SinFicha()) return;
  CalcularTotales();
  RenglonesFicha r = Renglones();
  const int t = o_.Tipo;
  bool fallo = false;
  // Each line is compared with the ones after it and absorbs its duplicates. With A 5, B 2, A 3
  // and A 1, the first line becomes 8 and then 9, and the last two are emptied.
  for (int i = 1; i < RenglonesDocumento; ++i) {
    if (!r.EnUso(i)) continue;
    for (int j = i + 1; j <= RenglonesDocumento; ++j) {
      if (!r.EnUso(j) || r.Campo(j, 1) != r.Campo(i, 1)) continue;
      bool unir;
      if (t == DocSalidas) {
        // In an exit, equal insumos with a different field 4 are legitimately separate lines, so
        // they are not reported as a failure.
        unir = r.Campo(i, 4) == r.Campo(j, 4);
      } else {
        // Unit values are compared as numbers, so 10 and 10.00 match; fields 4 and 5 below must be
        // equal as text.
        unir = Valor(r.Campo(i, 3)) == Valor(r.Campo(j, 3));
        if (t == DocOrdenes || t == DocEntradas)
          unir = unir && r.Campo(i, 4) == r.Campo(j, 4) && r.Campo(i, 5) == r.Campo(j, 5);
        fallo = fallo || !unir;
      }
      if (!unir) continue;
      const double suma = Valor(r.Campo(i, 2)) + Valor(r.Campo(j, 2));
      // A sum its field cannot hold is refused there (and said): both lines stay.
      if (!e.GuardarCelda(Decimal(suma), 1, ColumnaRenglon(i, 2))) continue;
      // Emptied only after the sum was accepted, so no quantity is lost when the cell refuses it.
      e.GuardarCelda("", 1, ColumnaRenglon(j, 1));
      e.GuardarCelda("", 1, ColumnaRenglon(j, 2));
    }
  }
  // Done after both loops, since closing gaps earlier would move lines under the indices i and j.
  r.CerrarHuecos();
  RedibujarRenglones();
  CalcularTotales();
  if (mostrarMensaje && fallo)
    MsgBox(QStringLiteral("Algunos insumos repetidos no se pudieron consolidar"), Msg::Exclamacion,
           QStringLiteral("Consolidar Insumos"));
}

void SesionDocumento::UsarPendientes() {
  ModeloEditor& e = Editor();
  if (e.CeldasEditor.empty()) return;
  if (MsgBox(QStringLiteral("Desea aplicar a los insumos sus\rcantidades pendientes?\r"), Msg::SiNo | Msg::Pregunta,
             QStringLiteral("Usar Pendientes Globales")) != RespSi)
    return;
  // In the table the document is the current record's row; in the card views it is row 1.
  const int fila = e.ModoEditor == Vista::Tabla ? e.RegistroActual : 1;
  const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
  bool alguno = false;
  for (int k = 1; k <= RenglonesDocumento; ++k) {
    const std::string codigo = Recortado(Fila(fila)[size_t(ColumnaRenglon(k, 1) - 1)]);
    const NumeroRegistro n = codigo.empty() ? 0 : IndiceBuscarCodigo(IndicesAlmacen().IndiceInsumos, codigo);
    std::string ins;
    // Lines without a code, with a code missing from the index or with an unreadable record keep
    // their quantity.
    if (n <= 0 || !LeerRegistro(RutasAlmacen().RutaInsumos, RegInsumo::Largo, n, &ins)) continue;
    alguno = true;
    auto Campo = [&](int c) { return Valor(LeerCampo(ins, d.Campo(c))); };
    const int columna = ColumnaRenglon(k, 2);
    double cantidad;
    // Pending is what the previous step reached less what this step has already taken, from the
    // insumo's own totals. With 100 requested and 60 ordered, an order's line gets 40, replacing
    // whatever quantity it had. Other kinds get their own quantity back.
    switch (o_.Tipo) {
      case DocOrdenes: cantidad = Campo(RegInsumo::Solicitudes) - Campo(RegInsumo::Ordenes); break;
      case DocEntradas: cantidad = Campo(RegInsumo::Ordenes) - Campo(RegInsumo::Entradas); break;
      case DocSalidas: cantidad = Campo(RegInsumo::Entradas) - Campo(RegInsumo::Salidas); break;
      default: cantidad = Valor(Fila(fila)[size_t(columna - 1)]); break;
    }
    e.GuardarCelda(Decimal(cantidad), fila, columna);
  }
  // If no line had a readable insumo, nothing was written, so the document is not marked as
  // changed.
  if (!alguno) return;
  RedibujarRenglones();
  CalcularTotales();
  e.CambiosPendientes = true;
}

void SesionDocumento::MultiplicarPrecios() {
  ModeloEditor& e = Editor();
  if (SinFicha()) return;
  const RespuestaFactor f = PedirFactor(QStringLiteral("Multiplicar Precios"), nullptr, false);
  // Zero or less means no factor was chosen, and the prices stay.
  if (f.SeleccionFactor <= 0) return;
  // The factor as typed (a single's digits), so that 10 by 1.1 gives 11.
  const double factor = QString::number(double(f.FactorPrecios), 'g', 7).toDouble();
  RenglonesFicha r = Renglones();
  for (int k = 1; k <= RenglonesDocumento; ++k) {
    const double v = Valor(r.Campo(k, 3));
    // Lines not in use and those with no positive unit value are skipped.
    if (r.EnUso(k) && v > 0) e.GuardarCelda(Decimal(v * factor), 1, ColumnaRenglon(k, 3));
  }
  RedibujarRenglones();
  e.UbicarCajaEdicion();
}

void SesionDocumento::PreciosRefrescar() {
  ModeloEditor& e = Editor();
  if (SinFicha()) return;
  RenglonesFicha r = Renglones();
  const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
  for (int k = 1; k <= RenglonesDocumento; ++k) {
    // Only fills unit values that are empty or zero; a price already entered is never replaced.
    if (!r.EnUso(k) || Valor(r.Campo(k, 3)) != 0) continue;
    const NumeroRegistro n = IndiceBuscarCodigo(IndicesAlmacen().IndiceInsumos, Recortado(r.Campo(k, 1)));
    std::string ins;
    if (n <= 0 || !LeerRegistro(RutasAlmacen().RutaInsumos, RegInsumo::Largo, n, &ins)) continue;
    // Written straight into the cell through the view, not with GuardarCelda, so the pending
    // change is marked by hand on the next line.
    r.Campo(k, 3) = Recortado(LeerCampo(ins, d.Campo(RegInsumo::PrecioBruto)));
    e.CambiosPendientes = true;
  }
  RedibujarRenglones();
}

// Works on every record of the current file, not just the ones shown. Returns true only when the
// transaction was confirmed; a refusal, a lost lock or a failure gives false.
bool SesionDocumento::EliminarSinCantidad() {
  ModeloEditor& e = Editor();
  if (MsgBox(QStringLiteral("Está seguro de eliminar todos los insumos que\rno tengan cantidad en los documentos actuales?\r"),
             Msg::SiNo | Msg::Pregunta, QStringLiteral("Eliminar sin cantidad")) != RespSi)
    return false;
  // Checked after the answer, since the question can stay open for a long time, and before the
  // editor's file is closed.
  if (!BloqueoVigente()) return false;
  const DisenoRegistro& d = Diseno(TipoRegistro::Documento);
  const QString ruta = e.RutaArchivoActual;
  const int64_t largo = RegDocumento::Largo;
  e.CerrarArchivoEditor();
  TransaccionAlmacen tx(BaseAlmacenActual());
  bool ok = tx.Resultado().Correcto;
  // Whole records only: the division drops a partial tail. The product with largo below uses 64
  // bits, as largo is int64_t.
  const int64_t total = ok ? tx.Largo(ruta) / largo : 0;
  ok = ok && total >= 0;
  for (int64_t n = 1; ok && n <= total; ++n) {
    std::string reg;
    if (!tx.Leer(ruta, (n - 1) * largo, size_t(largo), &reg)) {
      ok = false;
      break;
    }
    bool cambiado = false;
    for (int k = 1; k <= RenglonesDocumento; ++k) {
      // A line without a code is left alone, even if other fields of it hold something.
      if (Recortado(LeerCampo(reg, d.CampoRenglon(k, 1))).empty()) continue;
      if (Valor(LeerCampo(reg, d.CampoRenglon(k, 2))) != 0) continue;
      FijarCampo(reg, {RegDocumento::InicioRenglones + RegDocumento::LargoRenglon * (k - 1), RegDocumento::LargoRenglon},
                 "");
      cambiado = true;
    }
    // Records with nothing to blank are not rewritten; a failed write ends the loop through ok.
    if (cambiado) ok = tx.Escribir(ruta, (n - 1) * largo, reg);
  }
  ok = ok && tx.Confirmar();
  if (!ok) {
    // The result is taken before discarding, so the message tells of the original failure.
    const ResultadoTransaccion fallo = tx.Resultado();
    tx.Descartar();
    AvisarFalloGrabacion(fallo);
    Releer();
    return false;
  }
  // The editor's cells are about to be read again from the file, so changes not yet saved no
  // longer count.
  e.CambiosPendientes = false;
  e.ArchivoModificado = true;
  Releer();
  return true;
}

}  // namespace velmara
