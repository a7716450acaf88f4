/*
 * Asks which documents to purge and what to remove from their lines, and hands the answer back as
 * a value. PedirPurga builds the dialog, runs it and returns a copy of respuesta_, which
 * ClickAceptar fills from the controls and AlCancelar resets to its defaults.
 */
#include "documents/ventanas/dialogo_purga.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "documents/purga_documento.h"
#include "platform/entorno_ventanas.h"
#include "platform/ventanas.h"
#include "kernel/puerta.h"

namespace velmara {

namespace {
constexpr int TemaAyudaPurga = 8;
}  // namespace

frmPurgaD::frmPurgaD(bool ficha, int opciones, QWidget* padre)
    : DialogoEditor(QStringLiteral("Purgar Documentos"), TemaAyudaPurga, padre) {
  setObjectName(QStringLiteral("frmPurgaD"));
  SinBotonCerrar(this);
  auto* marco = new QGroupBox(this);
  opcion_[0] = new QRadioButton(ficha ? QStringLiteral("&Documento Actual") : QStringLiteral("Documentos &Marcados"), marco);
  opcion_[1] = new QRadioButton(QStringLiteral("&Todos los Documentos"), marco);
  opcion_[0]->setChecked(true);
  // From the card the user cannot choose the whole set: the first option starts checked and the
  // second cannot be clicked.
  opcion_[1]->setEnabled(!ficha);
  auto* rango = new QVBoxLayout(marco);
  rango->addWidget(opcion_[0]);
  rango->addWidget(opcion_[1]);

  vacios_ = new QCheckBox(QStringLiteral("Eliminar renglones vacíos intermedios"), this);
  sinCantidad_ = new QCheckBox(QStringLiteral("Eliminar insumos sin cantidad"), this);
  inexistentes_ = new QCheckBox(QStringLiteral("Eliminar códigos inexistentes"), this);
  // Each box starts from its own bit: PurgaVacios | PurgaInexistentes ticks the first and the
  // third.
  vacios_->setChecked(opciones & PurgaVacios);
  sinCantidad_->setChecked(opciones & PurgaSinCantidad);
  inexistentes_->setChecked(opciones & PurgaInexistentes);

  auto* todo = new QVBoxLayout(this);
  todo->addWidget(marco);
  todo->addWidget(vacios_);
  todo->addWidget(sinCantidad_);
  todo->addWidget(inexistentes_);
  todo->addLayout(FilaAceptarCancelar());
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  ConectarOrden(BotonAceptar(), ClaveOrden(QStringLiteral("Aceptar")), this, &frmPurgaD::ClickAceptar);
  adjustSize();
  CentrarFormulario(this);
}

// Takes a single flag: a value other than the first two, even 0 or a combination, gives
// inexistentes_.
QCheckBox* frmPurgaD::Casilla(int bit) const {
  return bit == PurgaVacios ? vacios_ : bit == PurgaSinCantidad ? sinCantidad_ : inexistentes_;
}

void frmPurgaD::ClickAceptar() {
  respuesta_.Aceptado = true;
  // 1 stands for the marked documents or, from the card, the current one; the caller tells which
  // by the ficha it passed.
  respuesta_.OpcionRango = opcion_[0]->isChecked() ? 1 : 2;
  respuesta_.Opciones = (vacios_->isChecked() ? PurgaVacios : 0) | (sinCantidad_->isChecked() ? PurgaSinCantidad : 0) |
                        (inexistentes_->isChecked() ? PurgaInexistentes : 0);
  accept();
}

SesionDocumento::RespuestaPurga PedirPurga(bool ficha, int opciones, QWidget* padre) {
  frmPurgaD d(ficha, opciones, padre);
  EjecutarDialogo(d);
  return d.Respuesta();
}

}  // namespace velmara
