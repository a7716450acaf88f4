// Data windows opened as the main window's menu entries open them, for the window tests.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "kernel/estado_ventanas.h"
#include "shell/menus_logica.h"

namespace velmara::prueba {

// The window the menu code opens, in the view, record and column given: the last visible
// top-level window of its class, events handled, its editor active and drawn; null when
// none opened.
template <class Ventana>
Ventana* AbrirDesdeMenu(int codigo, int vista, int registro = 1, int columna = 2) {
  EstadoVentanas()[codigo] = {vista, 1, registro, columna, 0};
  EXPECT_EQ(Servicios().AbrirVentanaDatos(codigo), -1);
  Ventana* w = nullptr;
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* d = dynamic_cast<Ventana*>(t); d && d->isVisible()) w = d;
  if (!w) return nullptr;
  QApplication::processEvents();
  w->Logica().Editor().ActivarEditor();
  w->Actualizar();
  return w;
}

// Deletes the windows of the class a test left open. Guarded: a window takes with it the
// top-level widgets it owns (a tooltip shown over it, a box), listed after it.
template <class Ventana>
void BorrarVentanas() {
  QList<QPointer<QWidget>> ventanas;
  for (QWidget* w : QApplication::topLevelWidgets()) ventanas << w;
  for (const QPointer<QWidget>& w : ventanas)
    if (w && dynamic_cast<Ventana*>(w.data())) delete w.data();
}

}  // namespace velmara::prueba
