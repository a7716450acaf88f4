/*
 * Offers the colour schemes found in the program's folder, previews the selected one and copies
 * its six colours into the settings. ListarEsquemas finds the names, LogicaSkins keeps the list
 * and the selected row, and VentanaSkins mirrors that row in its list and preview. Nothing in
 * Config() changes until Aceptar has read a complete colour file; only then are colours and scheme
 * name stored and written together.
 */
#include "shell/ventana_skins.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "kernel/archivos.h"
#include "kernel/configuracion.h"
#include "kernel/puerta.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "platform/entorno_ventanas.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "platform/botones_dialogo.h"
#include "shell/configuracion_ini.h"
#include "shell/registro_dialogos.h"
#include "platform/documentos_escritorio.h"

namespace velmara {

namespace {
// Gives each name one spelling, "SKIN01" and "skin01" both becoming "Skin01", so that duplicates
// can be found and the configured name looked up.
QString NombreListado(const QString& n) { return n.left(1).toUpper() + n.mid(1).toLower(); }

}  // namespace

QStringList ListarEsquemas() {
  // The pattern takes the prefix in capitals or small letters. AllEntries lets plain files through
  // as well as folders.
  const QStringList nombres = QDir(CarpetaPrograma()).entryList(
      {QStringLiteral("[Ss][Kk][Ii][Nn]*")}, QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
  QStringList r;
  for (const QString& n : nombres) r << NombreListado(n);
  // Has to follow the respelling: names that differ only in case are equal only from here on.
  r.removeDuplicates();
  r.sort(Qt::CaseInsensitive);
  return r;
}

// Numbers may be split over lines and commas in any way: "1,2,3" followed by "4,,5,6" gives six.
// Fewer than six, or one bad item, gives nullopt rather than a partial set.
std::optional<std::array<int, 6>> LeerColoresEsquema(const QString& ruta) {
  std::vector<std::string> lineas;
  if (!QFileInfo(ruta).isFile() || !LeerLineasTexto(ruta, &lineas)) return std::nullopt;
  std::array<int, 6> colores{};
  size_t n = 0;
  for (const std::string& l : lineas) {
    for (const QString& item : DeCp1252(l).split(u',')) {
      const QString t = item.trimmed();
      // Blank items do not count, so empty lines and a trailing comma do no harm.
      if (t.isEmpty()) continue;
      bool ok = false;
      const double v = t.toDouble(&ok);
      // Each value must fit in 24 bits, 0 to 16777215. Items after the sixth are still checked
      // here, though their values are dropped below.
      if (!ok || v < 0 || v > 0xFFFFFF) return std::nullopt;
      if (n < 6) colores[n++] = int(v);
    }
  }
  if (n < 6) return std::nullopt;
  return colores;
}

void LogicaSkins::Cargar() {
  Lista = ListarEsquemas();
  // indexOf compares exactly and gives -1 for a name not in the list. The first scheme is then
  // taken, so -1 remains only when the list is empty.
  Seleccion = int(Lista.indexOf(Config().DirectorioSkin));
  if (Seleccion < 0 && !Lista.isEmpty()) Seleccion = 0;
}

QString LogicaSkins::RutaVistaPrevia() const {
  if (Seleccion < 0 || Seleccion >= Lista.size()) return {};
  const QString carpeta = CarpetaEsquema(Lista[Seleccion]);
  // The file name is appended directly, so the folder must come with its final separator.
  return carpeta.isEmpty() ? QString() : ResolverNombre(carpeta + QStringLiteral("insumo03.bmp"));
}

bool LogicaSkins::Aceptar() {
  if (Seleccion < 0 || Seleccion >= Lista.size()) {
    MsgBox(QStringLiteral("Debe elegir un esquema"), Msg::Informacion);
    return false;
  }
  const QString carpeta = CarpetaEsquema(Lista[Seleccion]);
  const auto colores =
      carpeta.isEmpty() ? std::nullopt : LeerColoresEsquema(ResolverNombre(carpeta + QStringLiteral("colors.dat")));
  // Covers a scheme without a folder as well as a missing or malformed colors.dat; the settings
  // are still untouched at this point.
  if (!colores) {
    MsgBox(QStringLiteral("La información del esquema de color está incompleta"), Msg::Aceptar);
    return false;
  }
  Configuracion& c = Config();
  // The position in the file decides the use of each colour, so this order must match that of
  // colors.dat.
  c.FondoFormato = (*colores)[0];
  c.FondoCelda = (*colores)[1];
  c.FondoInfo = (*colores)[2];
  c.FondoPanel = (*colores)[3];
  c.ClaroPanel = (*colores)[4];
  c.OscuroPanel = (*colores)[5];
  // Saved as listed, which is the spelling Cargar searches for next time.
  c.DirectorioSkin = Lista[Seleccion];
  GrabarConfiguracion();
  return true;
}

VentanaSkins::VentanaSkins(QWidget* padre)
    : QDialog(padre ? padre : VentanaPrincipal(),
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmSkins"));
  setWindowTitle(QStringLiteral("Esquemas de color"));
  FijarContextoAyuda(this, 40);
  logica_.Cargar();
  auto* capas = new QVBoxLayout(this);
  auto* arriba = new QHBoxLayout;
  capas->addLayout(arriba);
  auto* izquierda = new QVBoxLayout;
  izquierda->addWidget(new QLabel(QStringLiteral("Elija un esquema"), this));
  lista_ = new QListWidget(this);
  lista_->setObjectName(QStringLiteral("lstSkins"));
  lista_->addItems(logica_.Lista);
  lista_->setFixedWidth(150);
  izquierda->addWidget(lista_, 1);
  arriba->addLayout(izquierda);
  vista_ = new QLabel(this);
  vista_->setObjectName(QStringLiteral("imgSkin"));
  vista_->setFixedSize(320, 240);
  vista_->setScaledContents(true);
  vista_->setFrameShape(QFrame::Box);
  vista_->setAlignment(Qt::AlignCenter);
  arriba->addWidget(vista_);
  const BotonesDialogo botones = FilaAceptarCancelar(this);
  capas->addLayout(botones.fila);
  QPushButton* aceptar = botones.aceptar;
  QPushButton* cancelar = botones.cancelar;
  // Set before the signal is connected, so Seleccionar does not run during construction; the
  // preview is therefore drawn explicitly afterwards.
  if (logica_.Seleccion >= 0) lista_->setCurrentRow(logica_.Seleccion);
  MostrarVista();
  connect(lista_, &QListWidget::currentRowChanged, this, &VentanaSkins::Seleccionar);
  connect(lista_, &QListWidget::itemDoubleClicked, this, [this] { ClickAceptar(); });
  ConectarOrden(aceptar, QStringLiteral("frmSkins|Aceptar"), this, &VentanaSkins::ClickAceptar);
  ConectarOrden(cancelar, QStringLiteral("frmSkins|Cancelar"), this, &QDialog::reject);
  BordeFijo(this);
}

// Serves both the list's signal and direct calls. setCurrentRow may call back in here, but by then
// the rows agree, so it goes no deeper.
void VentanaSkins::Seleccionar(int fila) {
  logica_.Seleccion = fila;
  if (lista_->currentRow() != fila) lista_->setCurrentRow(fila);
  MostrarVista();
}

void VentanaSkins::MostrarVista() {
  QPixmap p;
  const QString ruta = logica_.RutaVistaPrevia();
  // A missing file and one that cannot be decoded end the same way, in the text below.
  if (!ruta.isEmpty() && p.load(ruta)) {
    vista_->setPixmap(p);
  } else {
    // A scheme without its preview shows an empty frame with a word on it.
    vista_->setPixmap(QPixmap());
    vista_->setText(logica_.Seleccion >= 0 ? QStringLiteral("Sin vista previa") : QString());
  }
}

void VentanaSkins::ClickAceptar() {
  // After a refusal the window stays open, so another scheme can be chosen.
  if (logica_.Aceptar()) accept();
}

// True only when the window was accepted, that is, when a scheme's colours were put into the
// settings.
bool MostrarSkins() {
  VentanaSkins v;
  MostrarDialogoModal(v);
  return v.result() == QDialog::Accepted;
}

}  // namespace velmara
