#include "reporting/servicios_pantalla.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "kernel/servicios_cuadricula.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"

namespace velmara {

void CopiarSeleccionPortapapeles(Cuadricula& grilla) {
  const QString texto = TextoSeleccionCuadricula(grilla);
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QClipboard* p = app->clipboard();
    p->clear();
    p->setText(texto);
  }
}

void InstalarDialogoBuscar() {
  FijarDialogoBuscar([](OpcionesBusqueda& op) {
    if (GuionUsuario::Activo()) {
      int codigo = 0;
      QString respuesta;
      bool aceptado = false;
      if (!GuionUsuario::TomarRespuesta(QStringLiteral("Buscar"), op.TextoDialogoBuscar, &codigo, &respuesta, &aceptado))
        aceptado = false;
      op.TextoDialogoBuscar = aceptado ? respuesta : QString();
      return;
    }
    QDialog d(VentanaPrincipal());
    d.setWindowTitle(QStringLiteral("Buscar"));
    auto* capa = new QVBoxLayout(&d);
    capa->addWidget(new QLabel(QStringLiteral("Texto a buscar:"), &d));
    auto* texto = new QLineEdit(op.TextoDialogoBuscar, &d);
    texto->selectAll();
    capa->addWidget(texto);
    auto* orden = new QCheckBox(QStringLiteral("Palabras en cualquier orden"), &d);
    orden->setChecked(op.BuscarEnCualquierOrden);
    capa->addWidget(orden);
    auto* atras = new QCheckBox(QStringLiteral("Buscar hacia atrás"), &d);
    atras->setChecked(op.BuscarHaciaAtras);
    capa->addWidget(atras);
    auto* botones = new QDialogButtonBox(&d);
    botones->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    QObject::connect(botones, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(botones, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    capa->addWidget(botones);
    if (d.exec() == QDialog::Accepted) {
      op.TextoDialogoBuscar = texto->text();
      op.BuscarEnCualquierOrden = orden->isChecked();
      op.BuscarHaciaAtras = atras->isChecked();
    } else {
      op.TextoDialogoBuscar.clear();
    }
  });
}

}  // namespace velmara
