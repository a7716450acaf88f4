/*
 * Loads master files whole into memory and writes work files whole, handing failures back as text
 * to show. A master is searched through an index whose keys are views into the loaded bytes.
 * Cargar therefore comes before Buscar, and a record that Buscar returns lasts only until the next
 * Cargar.
 */
#include "reports/archivos_existencias.h"

#include <cerrno>

#include "kernel/archivos.h"
#include "kernel/registros.h"
#include "kernel/textos.h"

namespace velmara {

QString TextoErrorLectura(const QString& ruta, int codigo) {
  return QStringLiteral("No fue posible leer el archivo:\r") + ruta + u'\r' + TextoErrno(codigo);
}

QString GrabarArchivoTrabajo(const QString& ruta, std::string_view bytes) {
  const QString destino = ResolverNombre(ruta);
  errno = 0;
  ReemplazoArchivo f(destino);
  f.SinSincronizar();
  if (f.Abierto() && f.Escribir(bytes) && f.Confirmar()) return {};
  // errno is saved before Descartar, whose cleanup could change it; EIO is used when the failure
  // set none.
  const int motivo = errno != 0 ? errno : EIO;
  f.Descartar();
  return TextoFalloReemplazo(destino, QStringLiteral("No fue posible grabar el archivo:\r") + destino + u'\r' + TextoErrno(motivo));
}

bool MaestroPorCodigo::Cargar(const QString& ruta, int largo, QString* error) {
  bytes_.clear();
  indice_.clear();
  largo_ = largo;
  const QString real = ResolverNombre(ruta);
  if (!ExisteArchivo(real)) return true;
  errno = 0;
  if (!LeerArchivoCompleto(real, &bytes_)) {
    if (error) *error = TextoErrorLectura(real, errno != 0 ? errno : EIO);
    bytes_.clear();
    return false;
  }
  // Whole division ignores an incomplete last record: 650 bytes at 200 each give 3 records.
  const size_t n = bytes_.size() / size_t(largo);
  indice_.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const std::string_view r(bytes_.data() + i * size_t(largo), size_t(largo));
    const std::string_view c = LeerCampoRecortado(r, {1, 9});
    if (!c.empty()) indice_.emplace(c, i);
  }
  return true;
}

std::string_view MaestroPorCodigo::Buscar(std::string_view codigo) const {
  const auto it = indice_.find(RecortarEspacios(codigo));
  if (it == indice_.end()) return {};
  return {bytes_.data() + it->second * size_t(largo_), size_t(largo_)};
}

void PonerTexto(std::string& reg, int inicio, int largo, std::string_view valor) {
  FijarCampo(reg, {inicio, largo}, RecortarEspacios(valor));
}

}  // namespace velmara
