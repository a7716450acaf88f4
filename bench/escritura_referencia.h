// The physical floor of a command that writes files: which files of a folder the command
// wrote (a file renamed into place or rewritten in place), and the time of writing and
// syncing as many bytes, in as many files of the same sizes, with one fdatasync each.
#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <algorithm>
#include <chrono>
#include <map>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmara::banco {

// What tells a file written from one left alone: its inode (a file written beside and
// renamed into place has a new one), its modification time and its size.
struct HuellaArchivo {
  ino_t inodo = 0;
  long long modificado = 0;  // nanoseconds
  long long tamano = 0;
  bool operator==(const HuellaArchivo&) const = default;
};

// The regular files of a folder (hidden ones too), by name.
inline std::map<QString, HuellaArchivo> HuellasCarpeta(const QString& carpeta) {
  std::map<QString, HuellaArchivo> h;
  const QString base = carpeta.endsWith(QLatin1Char('/')) ? carpeta : carpeta + QLatin1Char('/');
  for (const QString& n : QDir(base).entryList(QDir::Files | QDir::Hidden)) {
    struct stat st {};
    if (::stat(QFile::encodeName(base + n).constData(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    h[n] = HuellaArchivo{st.st_ino, (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec,
                         (long long)st.st_size};
  }
  return h;
}

// The sizes of the files that are new in `despues` or differ from `antes`, in name order:
// what the command between the two pictures wrote.
inline std::vector<long long> TamanosEscritos(const std::map<QString, HuellaArchivo>& antes,
                                              const std::map<QString, HuellaArchivo>& despues) {
  std::vector<long long> t;
  for (const auto& [nombre, h] : despues) {
    const auto a = antes.find(nombre);
    if (a == antes.end() || !(a->second == h)) t.push_back(h.tamano);
  }
  return t;
}

// Writes one file per size into carpeta ("piso<n>.tmp"), each written in 1 MB blocks and
// synced with fdatasync before the next (left to the system when sincronizar is false),
// and returns the seconds it took; -1 when a write failed. *escritos gets the bytes
// written. The files stay for the caller to check or remove (QuitarPiso).
inline double EscribirPiso(const QString& carpeta, const std::vector<long long>& tamanos, long long* escritos,
                           bool sincronizar = true) {
  const QString base = carpeta.endsWith(QLatin1Char('/')) ? carpeta : carpeta + QLatin1Char('/');
  std::vector<char> relleno(size_t(1) << 20, ' ');
  *escritos = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (size_t i = 0; i < tamanos.size(); ++i) {
    const QByteArray nombre = QFile::encodeName(base + QStringLiteral("piso%1.tmp").arg(i));
    const int fd = ::open(nombre.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return -1;
    for (long long hecho = 0; hecho < tamanos[i];) {
      const ssize_t n = ::write(fd, relleno.data(), size_t(std::min<long long>(tamanos[i] - hecho, (long long)relleno.size())));
      if (n <= 0) {
        ::close(fd);
        return -1;
      }
      hecho += n;
      *escritos += n;
    }
    const bool sincronizado = !sincronizar || ::fdatasync(fd) == 0;
    ::close(fd);
    if (!sincronizado) return -1;
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Removes the files EscribirPiso wrote for that many sizes.
inline void QuitarPiso(const QString& carpeta, size_t cuantos) {
  const QString base = carpeta.endsWith(QLatin1Char('/')) ? carpeta : carpeta + QLatin1Char('/');
  for (size_t i = 0; i < cuantos; ++i) QFile::remove(base + QStringLiteral("piso%1.tmp").arg(i));
}

}  // namespace velmara::banco
