#include "platform/ventanas.h"

#include <QApplication>
#include <QDialog>
#include <QDesktopServices>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

#include "platform/entorno.h"
#include "platform/entorno_ventanas.h"
#include "platform/mensajes.h"

namespace velmara {
namespace {

QPointer<QWidget>& Principal() {
  static QPointer<QWidget> w;
  return w;
}

QMessageBox::StandardButton BotonQt(int r) {
  switch (r) {
    case RespCancelar: return QMessageBox::Cancel;
    case RespAbortar: return QMessageBox::Abort;
    case RespReintentar: return QMessageBox::Retry;
    case RespIgnorar: return QMessageBox::Ignore;
    case RespSi: return QMessageBox::Yes;
    case RespNo: return QMessageBox::No;
    default: return QMessageBox::Ok;
  }
}

QString TextoBoton(int r) {
  switch (r) {
    case RespCancelar: return QStringLiteral("Cancelar");
    case RespAbortar: return QStringLiteral("Anular");
    case RespReintentar: return QStringLiteral("Reintentar");
    case RespIgnorar: return QStringLiteral("Omitir");
    case RespSi: return QStringLiteral("Sí");
    case RespNo: return QStringLiteral("No");
    default: return QStringLiteral("Aceptar");
  }
}

class CajasQt final : public ServicioMensajes {
 public:
  int Caja(const QString& texto, int estilo, const QString& titulo) override {
    FocoDevuelto foco;
    QMessageBox caja(VentanaActiva());
    caja.setWindowTitle(titulo);
    caja.setText(texto);
    switch (estilo & 0x70) {
      case Msg::Critico: caja.setIcon(QMessageBox::Critical); break;
      case Msg::Pregunta: caja.setIcon(QMessageBox::Question); break;
      case Msg::Exclamacion: caja.setIcon(QMessageBox::Warning); break;
      case Msg::Informacion: caja.setIcon(QMessageBox::Information); break;
      default: break;
    }
    const auto botones = BotonesEstilo(estilo);
    const int porDefecto = BotonPorDefectoEstilo(estilo);
    QAbstractButton* escape = nullptr;
    std::vector<std::pair<QAbstractButton*, int>> mapa;
    for (int b : botones) {
      QPushButton* boton = caja.addButton(BotonQt(b));
      boton->setText(TextoBoton(b));
      mapa.push_back({boton, b});
      if (b == porDefecto) caja.setDefaultButton(boton);
      if (b == RespCancelar || (b == RespNo && !escape)) escape = boton;
    }
    if (!escape && botones.size() == 1) escape = mapa.front().first;
    if (escape) caja.setEscapeButton(escape);
    AnchoSegunTitulo(caja);  // the box sizes itself to its text, the caption counted too
    caja.exec();
    for (auto& [boton, r] : mapa)
      if (caja.clickedButton() == boton) return r;
    return botones.size() == 1 ? botones.front() : RespCancelar;
  }

  QString Entrada(const QString& pregunta, const QString& titulo, const QString& inicial, bool* aceptado) override {
    FocoDevuelto foco;
    QInputDialog caja(VentanaActiva());
    caja.setWindowTitle(titulo);
    caja.setLabelText(pregunta);
    caja.setTextValue(inicial);
    caja.setOkButtonText(QStringLiteral("Aceptar"));
    caja.setCancelButtonText(QStringLiteral("Cancelar"));
    caja.sizeHint();  // makes its layout, which fixes its least and greatest size
    AnchoSegunTitulo(caja);
    const bool ok = caja.exec() == QDialog::Accepted;
    if (aceptado) *aceptado = ok;
    return ok ? caja.textValue() : QString();
  }
};

}  // namespace

void FijarVentanaPrincipal(QWidget* w) { Principal() = w; }
QWidget* VentanaPrincipal() { return Principal().data(); }

FocoDevuelto::FocoDevuelto() : ventana_(QApplication::activeWindow()), foco_(QApplication::focusWidget()) {}

FocoDevuelto::~FocoDevuelto() {
  if (!ventana_ || !ventana_->isVisible()) return;
  ventana_->activateWindow();
  // A field the dialog took away (a rebuilt toolbar) leaves the keys with the window.
  if (foco_ && foco_->isVisible() && foco_->isEnabled() && foco_->window() == ventana_)
    foco_->setFocus(Qt::ActiveWindowFocusReason);
  else if (!ventana_->focusWidget())
    ventana_->setFocus(Qt::ActiveWindowFocusReason);
}

QWidget* VentanaActiva() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* activa = QApplication::activeWindow(); activa && activa->isVisible()) return activa;
  return Principal().data();
}

void InstalarServiciosVentanas() {
  static CajasQt cajas;
  RegistrarServicioMensajes(&cajas);
  FijarAbridorEscritorio([](const QUrl& url) { return QDesktopServices::openUrl(url); });
}

namespace {
std::function<void(QDialog&)>& GuionDialogo() {
  static std::function<void(QDialog&)> g;
  return g;
}
}  // namespace

void FijarGuionDialogos(std::function<void(QDialog&)> guion) { GuionDialogo() = std::move(guion); }
bool HayGuionDialogos() { return bool(GuionDialogo()); }

int EjecutarDialogo(QDialog& d) {
  if (!GuionUsuario::Activo()) {
    FocoDevuelto foco;
    return d.exec();
  }
  if (GuionDialogo()) {
    GuionDialogo()(d);
    return d.result();
  }
  GuionUsuario::TomarRespuesta(QStringLiteral("Dialogo"), d.windowTitle(), nullptr, nullptr, nullptr);
  d.reject();
  return d.result();
}

}  // namespace velmara
