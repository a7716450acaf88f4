#include "masters/listas_maestros.h"

#include <QFileInfo>
#include <QPoint>

#include "kernel/archivos.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/estado_proceso.h"
#include "kernel/textos.h"
#include "masters/ventana_maestro.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"

namespace velmara {

namespace {

struct EstadoListas {
  QString base;  // without its last "."; empty: BaseDatos
  PosicionesListas posiciones;
};
EstadoListas& Estado() {
  static EstadoListas e;
  return e;
}

void Reiniciar() { Estado() = EstadoListas{}; }
[[maybe_unused]] const bool kRegistrado = EstadoProceso::Registrar(CapaEstado::Ventanas, "listas_maestros", &Reiniciar);

const char* Extension(MaestroBaseDatos m) {
  switch (m) {
    case MaestroBaseDatos::Insumos: return "ISU";
    case MaestroBaseDatos::Centros: return "CEN";
    case MaestroBaseDatos::Proveedores: return "PRO";
    case MaestroBaseDatos::Empleados: return "EMP";
    case MaestroBaseDatos::CuentasSalida: return "CS";
    case MaestroBaseDatos::CuentasEntrada: return "CE";
    case MaestroBaseDatos::Cotizaciones: return "COT";
  }
  return "";
}

}  // namespace

QString RutaGrupos() { return CarpetaConBarra(CarpetaPrograma()) + QStringLiteral("GRUPOS.DAT"); }
QString RutaTiposCosto() { return CarpetaConBarra(CarpetaPrograma()) + QStringLiteral("TIPOCOST.DAT"); }

QString RutaBaseDatosLista(MaestroBaseDatos maestro) {
  const QString base = Estado().base.isEmpty() ? Config().BaseDatos : Estado().base;
  return base + u'.' + QLatin1String(Extension(maestro));
}

void ReapuntarBaseDatos(const QString& rutaListada) {
  const qsizetype punto = rutaListada.lastIndexOf(u'.');
  if (punto < 0) return;
  const QString base = rutaListada.left(punto + 1);
  if (base.trimmed().isEmpty()) return;
  Estado().base = base.left(base.size() - 1);
}

void ReiniciarBaseDatosListas() { Estado().base.clear(); }

PosicionesListas& PosicionesListasMaestros() { return Estado().posiciones; }
void ReiniciarPosicionesListas() { Estado().posiciones = PosicionesListas{}; }

// ---- The window's lists ----

void LogicaMaestro::AbrirListaColumna() {
  ModeloEditor& e = Editor();
  const ListaColumnaMaestro* lista = nullptr;
  for (const ListaColumnaMaestro& l : m_.Listas)
    if (l.Columna == e.ColumnaActual) lista = &l;
  if (!lista) return;
  switch (lista->Tipo) {
    case ListaColumnaMaestro::BaseDatos:
      ModoTraerBD = true;
      AbrirLista(*lista);
      return;
    case ListaColumnaMaestro::Presupuesto: {
      const QString presupuesto = CabeceraAlmacen().PresupuestoAsociado;
      if (presupuesto.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("No ha elegido el Presupuesto Asociado."), Msg::Exclamacion);
        return;
      }
      if (!ExisteArchivo(presupuesto + QStringLiteral(".REC"))) {
        MsgBox(QStringLiteral("El Presupuesto Asociado no se encontró."), Msg::Exclamacion);
        return;
      }
      AbrirLista(*lista);
      return;
    }
    case ListaColumnaMaestro::Calendario: {
      auto& s = ServiciosVentanasMaestros();
      if (!s.PedirFecha) return;
      const QPoint ventana = Posicion ? Posicion() : QPoint();
      const QRect& caja = e.Caja.Rect;
      const std::string fecha = s.PedirFecha(ACp1252(e.Caja.Texto), ventana.x() + e.RectLienzo.x() + caja.left() + 2,
                                             ventana.y() + e.RectLienzo.y() + caja.bottom() + 3);
      if (fecha.empty()) return;
      std::string v = fecha;
      e.CeldaEditor(v, e.RegistroActual, e.ColumnaActual, true);
      e.RefrescarEditor(0);
      if (Refrescar) Refrescar();
      return;
    }
    default: AbrirLista(*lista); return;
  }
}

void LogicaMaestro::AbrirLista(const ListaColumnaMaestro& l) {
  ParametrosVentana p = ParametrosVentanaPredeterminados();
  p.RutaVentana = l.Ruta ? l.Ruta() : QString();
  p.LargoRegistroVentana = l.LargoRegistro;
  p.TituloVentana = l.Titulo;
  p.NumColumnasVentana = int(l.Columnas.size());
  p.FilasTituloVentana = 1;
  p.TitulosVentana.assign(1, {});
  for (const ColumnaListaMaestro& c : l.Columnas) {
    p.InicioColumnaVentana.push_back(c.Inicio);
    p.LargoColumnaVentana.push_back(c.Largo);
    p.AnchosVentana.push_back(c.Ancho);
    p.AlineacionVentana.push_back(c.Alineacion);
    p.FormatosVentana.push_back(c.Formato.isEmpty() ? QString(c.Largo, u' ') : c.Formato);
    p.TitulosVentana[0].push_back(c.Titulo);
  }
  const QPoint ventana = Posicion ? Posicion() : QPoint();
  p.IzquierdaVentana = ventana.x() + l.DesplazamientoX;
  p.ArribaVentana = ventana.y() + l.DesplazamientoY;
  p.CentrarVentana = 0;
  p.RelieveVentana = -1;
  p.ColumnaNumeroVentana = 0;
  p.FuenteVentana = p.FuenteTitulosVentana = QStringLiteral("Arial");
  if (l.Tipo == ListaColumnaMaestro::Valores) {
    p.TamanoFuenteVentana = 9;
    p.TamanoFuenteTitulosVentana = 9;
  } else {
    p.TamanoFuenteTitulosVentana = 8;
  }
  p.NumeroVentana = l.NumeroVentana;
  p.AyudaVentana = TemaAyudaVentana;
  p.MarcarEnVentana = 0;
  p.PosMarcaVentana = 0;
  p.PermitirOrdenar = 0;
  const bool baseDatos = l.Tipo == ListaColumnaMaestro::BaseDatos;
  p.CerrarAlElegir = baseDatos ? 0 : -1;
  p.PermitirExplorar = baseDatos ? -1 : 0;
  p.ExtensionExplorarVentana = l.ExtensionExplorar;
  p.FiltroExplorarVentana = l.FiltroExplorar;
  PosicionLista* posicion = l.Posicion ? &(PosicionesListasMaestros().*(l.Posicion)) : nullptr;
  if (posicion) {
    p.PrimerRegistroVentana = std::max(1, posicion->Primero);
    p.RenglonActualVentana = std::max(1, posicion->Renglon);
  }
  const int etiqueta = l.Etiqueta;
  p.EtiquetaRetornoVentana = [this, etiqueta](const QString& texto) { EtiquetaVentana(etiqueta, texto); };

  auto& s = ServiciosVentanasMaestros();
  RutaRespuestaVentana().clear();  // an answer names the file the list shows then
  ResultadoVentana r;
  r.RutaVentana = p.RutaVentana;
  if (s.MostrarLista) r = s.MostrarLista(p);
  if (posicion) {
    posicion->Primero = r.PrimerRegistroVentana;
    posicion->Renglon = r.RenglonActualVentana;
  }
  if (baseDatos) {
    ModoTraerBD = false;
    ReapuntarBaseDatos(r.RutaVentana.isEmpty() ? p.RutaVentana : r.RutaVentana);
  }
  if (Refrescar) Refrescar();
}

void LogicaMaestro::EtiquetaVentana(int i, const QString& texto) {
  (void)i;
  CodigoTraido = texto;
  const QString recortado = texto.trimmed();
  if (recortado.isEmpty() || recortado == kRespuestaControlTab) return;
  ModeloEditor& e = Editor();
  if (ModoTraerBD) {
    if (!m_.BaseDatos) return;
    QString ruta = RutaRespuestaVentana();
    if (ruta.isEmpty()) ruta = RutaBaseDatosLista(*m_.BaseDatos);
    TraerMaestroBaseDatos(*m_.BaseDatos, *this, ACp1252(recortado), ruta);
    if (Refrescar) Refrescar();
    return;
  }
  std::string v = ACp1252(recortado);
  e.CeldaEditor(v, e.RegistroActual, e.ColumnaActual, true);
  e.RefrescarEditor(0);
  if (Refrescar) Refrescar();
}

}  // namespace velmara
