// What a key did in a report window (report, listing, history), in the words of the key
// tests: the dialog it opened by its title ("Imprimir" for the print dialog), "Ayuda",
// "Buscar" and "Fuente" for those questions, "Copia" for the clipboard, "Cierra".
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QStringList>

#include "kernel/servicios_cuadricula.h"
#include "platform/documentos_escritorio.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"

namespace velmara::prueba {

class HechoPorTecla {
 public:
  HechoPorTecla() {
    FijarGuionDialogos([this](QDialog& d) {
      hecho << (d.windowTitle() == QStringLiteral("Imprimir Tabla") ? QStringLiteral("Imprimir") : d.windowTitle());
      d.reject();
    });
    FijarVisorAyuda([this](const QString&, const QString&) {
      hecho << QStringLiteral("Ayuda");
      return true;
    });
  }
  ~HechoPorTecla() {
    FijarGuionDialogos(nullptr);
    FijarVisorAyuda(nullptr);
  }
  HechoPorTecla(const HechoPorTecla&) = delete;
  HechoPorTecla& operator=(const HechoPorTecla&) = delete;

  // Before the key: nothing done yet, an empty clipboard, no previous search; the find or
  // font question the row expects is cancelled.
  void Antes(const QString& esperado) {
    QApplication::clipboard()->clear();
    ReiniciarOpcionesBuscar();
    hecho.clear();
    GuionUsuario::Limpiar();
    if (esperado == QStringLiteral("Buscar") || esperado == QStringLiteral("Fuente"))
      GuionUsuario::ResponderTexto(QString(), false);
  }
  // After the key: the questions, the copy and the closing added to what was recorded.
  QStringList Despues(const QWidget& ventana) {
    for (const MensajeMostrado& m : GuionUsuario::Mostrados())
      hecho << (m.clase == QStringLiteral("Fuente") ? QStringLiteral("Fuente") : QStringLiteral("Buscar"));
    if (!QApplication::clipboard()->text().isEmpty()) hecho << QStringLiteral("Copia");
    if (!ventana.isVisible()) hecho << QStringLiteral("Cierra");
    return hecho;
  }
  static QStringList Esperado(const QString& e) { return e.isEmpty() ? QStringList{} : QStringList{e}; }

  QStringList hecho;
};

}  // namespace velmara::prueba
