// A master file of generated insumos for the window benchmarks.
#pragma once
#include <QFile>
#include <QString>
#include <cstdio>
#include <string>

#include "kernel/disenos.h"
#include "kernel/registros.h"

namespace velmara::banco {

// Writes n insumos at once: the code, description and group of insumo i (from 1) as the
// functions give them, unit "UND" and a work quantity that varies. False when the file
// cannot be written.
template <typename Codigo, typename Descripcion, typename Grupo>
bool EscribirInsumosGenerados(const QString& ruta, int n, Codigo&& codigo, Descripcion&& descripcion, Grupo&& grupo) {
  std::string todo;
  todo.reserve(size_t(n) * RegInsumo::Largo);
  const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
  for (int i = 1; i <= n; ++i) {
    std::string r = RegistroEnBlanco(RegInsumo::Largo);
    FijarCampo(r, d.Campo(RegInsumo::Codigo), codigo(i));
    FijarCampo(r, d.Campo(RegInsumo::Descripcion), descripcion(i));
    FijarCampo(r, d.Campo(RegInsumo::Unidad), "UND");
    FijarCampo(r, d.Campo(RegInsumo::Grupo), grupo(i));
    char t[32];
    std::snprintf(t, sizeof t, "%.2f", (i % 9973) * 1.25);
    FijarCampo(r, d.Campo(RegInsumo::CantidadObra), t);
    todo += r;
  }
  QFile archivo(ruta);
  return archivo.open(QIODevice::WriteOnly) && archivo.write(todo.data(), qint64(todo.size())) == qint64(todo.size());
}

}  // namespace velmara::banco
