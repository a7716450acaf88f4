/*
 * Copies master records in both directions between the open store and a shared database that keeps
 * one file of fixed-length records per kind. Sending gathers the marked records, writes each one
 * into the database under its lock and finally clears the marks in a single store transaction;
 * bringing looks a code up in the database, compares it with the store's own record and has the
 * kernel add it. Two tables, one per direction, hold what differs between kinds, so one routine
 * serves each direction and the named functions only choose the row. Records are matched first by
 * trimmed code, then by a list of identifying fields that tells whether both are the same item.
 */
#include "masters/base_datos.h"

#include <vector>

#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/indices_almacen.h"
#include "kernel/maestros_otro_almacen.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "kernel/textos.h"
#include "kernel/transaccion.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"

namespace velmara {
namespace {

// The code takes the first nine characters in every kind handled here; the searches and the
// rewriting of the code both rest on that.
constexpr CampoRegistro kCampoCodigo{1, 9};

// For the literals of this file, which carry accents in UTF-8. Texts read from records are
// Windows-1252 and go through DeCp1252 instead.
QString U(const char* texto) { return QString::fromUtf8(texto); }

// A field shown in a conflict box; money values are written "[$" + value + "]".
struct CampoMostrado {
  // The field's number in the record layout, as Diseno(tipo).Campo takes it.
  int campo;
  // With DineroSoloTienda the amount gets its "$" only in the store's half of the box, not in the
  // database's. The default lets a row write {2} for a plain text field.
  enum { Texto, Dinero, DineroSoloTienda } forma = Texto;
};

struct MiembroEnvio {
  TipoRegistro tipo;
  QString TablaRutasAlmacen::*ruta;
  const char* extension;
  // Two records with the same code are the same item only when the trimmed texts of all these
  // fields agree.
  std::vector<int> identificadores;
  // May hold more than is compared: the code is in every row, and an insumo also shows its
  // balance, which plays no part in the identity.
  std::vector<CampoMostrado> mostrados;
  const char* titulo;
  const char* sinMarcados;
  const char* confirmacion;
  const char* primerEncabezado;
  const char* lineaConflicto;
  const char* segundoEncabezado;
  const char* ultimaLinea;
  const char* enviados;  // the toolbar's report after "Se ha enviado " + count
};

// Rows are picked by the number of the enumerator, so they must stay in the order of
// MaestroBaseDatos; a new kind needs its row at the matching place here and in Traida. The table
// is static, so the returned reference stays valid.
const MiembroEnvio& Envio(MaestroBaseDatos m) {
  static const MiembroEnvio miembros[] = {
      {TipoRegistro::Insumo, &TablaRutasAlmacen::RutaInsumos, ".ISU", {2, 3, 4},
       {{1}, {2}, {3}, {RegInsumo::Saldo, CampoMostrado::Dinero}, {4}}, "Actualizar Insumo",
       "No hay Insumos marcados para enviar a la Base de Datos",
       "En realidad desea Copiar/Actualizar en la Base de Datos los Insumos marcados?", "el siguiente Insumo: ",
       "El cual entra en conflicto con el siguiente", "Insumo de la la Base de Datos: ",
       "  el Insumo para luego enviarlo).", " Insumos a la Base de Datos"},
      {TipoRegistro::Centro, &TablaRutasAlmacen::RutaCentros, ".CEN", {2, 3, 7}, {{1}, {2}, {3}, {7}},
       "Actualizar Centro de Costos", "No hay Centros de Costos marcados para enviar a la Base de Datos",
       "En realidad desea Copiar/Actualizar en la Base de Datos los Centros de Costos marcados?",
       "el siguiente Centro de Costos: ", "El cual entra en conflicto con el siguiente",
       "Centro de Costos de la la Base de Datos: ", "  el Centro de Costos para luego enviarlo).",
       " Centros a la Base de Datos"},
      {TipoRegistro::Proveedor, &TablaRutasAlmacen::RutaProveedores, ".PRO", {2, 8}, {{1}, {2}, {8}},
       "Actualizar Proveedor/Contratista", "No hay Proveedores marcados para enviar a la Base de Datos",
       "En realidad desea Copiar/Actualizar en la Base de Datos los Proveedores marcados?",
       "el siguiente Proveedor/Contratista: ", "El cual entra en conflicto con el siguiente",
       "Proveedor/Contratista de la la Base de Datos: ", "  el Proveedor/Contratista para luego enviarlo).",
       " Proveedores a la Base de Datos"},
      {TipoRegistro::Empleado, &TablaRutasAlmacen::RutaEmpleados, ".EMP", {2, 3, 5}, {{1}, {2}, {3}, {5}},
       "Actualizar Empleado", "No hay Empleados marcados para enviar a la Base de Datos",
       "En realidad desea Copiar/Actualizar en la Base de Datos los Empleados marcados?", "el siguiente Empleado: ",
       "El cual entra en conflicto con el siguiente", "Empleado de la la Base de Datos: ",
       "  el Empleado para luego enviarlo).", " Empleados a la Base de Datos"},
      {TipoRegistro::CuentaSalida, &TablaRutasAlmacen::RutaCuentasSalida, ".CS", {2}, {{1}, {2}},
       "Actualizar Cuentas de Salida", "No hay Cuentas de Salida marcadas para enviar a la Base de Datos",
       "En realidad desea Copiar/Actualizar en la Base de Datos las Cuentas de Salida marcados?",
       "la siguiente Cuentas de Salida: ", "El cual entra en conflicto con la siguiente",
       "Cuentas de Salida de la la Base de Datos: ", "  la Cuentas de Salida para luego enviarla).",
       " Cuentas de Salida a la Base de Datos"},
      {TipoRegistro::CuentaEntrada, &TablaRutasAlmacen::RutaCuentasEntrada, ".CE", {2}, {{1}, {2}},
       "Actualizar Cuenta de Entrada", "No hay Cuentas de Entrada marcadas para enviar a la Base de Datos",
       "En realidad desea Copiar/Actualizar en la Base de Datos las Cuentas de Entrada marcados?",
       "la siguiente Cuenta de Entrada: ", "El cual entra en conflicto con la siguiente",
       "Cuenta de Entrada de la la Base de Datos: ", "  la Cuenta de Entrada para luego enviarla).",
       " Cuentas de Entrada a la Base de Datos"},
      {TipoRegistro::Cotizacion, &TablaRutasAlmacen::RutaCotizaciones, ".COT", {2, 3, 4},
       {{1}, {2}, {3}, {4, CampoMostrado::DineroSoloTienda}}, "Actualizar Cotización ",
       "No hay Cotizaciones marcadas para enviar a la Base de Datos",
       "En realidad desea Copiar/Actualizar en la Base de Datos las Cotizaciones marcados?",
       "la siguiente Cotización: ", "El cual entra en conflicto con el siguiente", "Insumo de la la Base de Datos: ",
       "  la Cotización para luego enviarlo).", " Cotizaciones a la Base de Datos"},
  };
  return miembros[int(m)];
}

// The trimmed texts of the fields, in order.
std::vector<std::string> Identidad(std::string_view reg, TipoRegistro tipo, const std::vector<int>& campos) {
  // The result owns its texts, so it can be kept after `reg` is reused. Comparing two results
  // ignores the padding of the fields but not upper and lower case.
  std::vector<std::string> r;
  for (int c : campos) r.emplace_back(LeerCampoRecortado(reg, Diseno(tipo).Campo(c)));
  return r;
}

// "1500   " gives "[$1500]" as money and "[1500]" as text.
QString Corchete(std::string_view valor, bool dinero) {
  return (dinero ? QStringLiteral("[$") : QStringLiteral("[")) + DeCp1252(RecortarEspacios(valor)) + u']';
}

QString CamposEnCorchetes(std::string_view reg, const MiembroEnvio& m, bool tienda) {
  QString t;
  for (const CampoMostrado& c : m.mostrados) {
    // Field 4 of a quotation is the case that depends on the side: "[$900]" from the store,
    // "[900]" from the database. An insumo's balance has the sign on both.
    const bool dinero =
        c.forma == CampoMostrado::Dinero || (c.forma == CampoMostrado::DineroSoloTienda && tienda);
    t += Corchete(LeerCampo(reg, Diseno(m.tipo).Campo(c.campo)), dinero);
  }
  return t;
}

// Any answer other than Yes counts as a refusal, so closing the box never overwrites a database
// record.
bool PreguntarConflictoEnvio(const MiembroEnvio& m, std::string_view tienda, std::string_view base) {
  const QStringList lineas = {
      QStringLiteral("Se pretende enviar a la Base de Datos"),
      U(m.primerEncabezado),
      QString(),
      CamposEnCorchetes(tienda, m, true),
      QString(),
      U(m.lineaConflicto),
      U(m.segundoEncabezado),
      QString(),
      CamposEnCorchetes(base, m, false),
      QString(),
      U("- Haga click en SI para confirmar el envío."),
      QStringLiteral("- Haga click en NO para obviarlo. "),
      QString(),
      U("  (puede cambiar el código que tiene"),
      U(m.ultimaLinea) + QStringLiteral("\n\n"),
  };
  return MsgBox(lineas.join(u'\n'), Msg::SiNo | Msg::Pregunta, U(m.titulo)) == RespSi;
}

// The name that the store's transactions go by: the path of its main file without the extension.
QString BaseAlmacen() { return QuitarExtension(RutasAlmacen().RutaPrincipal); }

// Only the position is kept, not the contents; each record is read again when its turn to be sent
// comes.
struct Entrada {
  std::string codigo;
  int64_t registro;
};

}  // namespace

// The extension is appended as it is, so the configured name must come without one: "obra" gives
// "obra.ISU" for insumos and "obra.CEN" for centres.
QString RutaBaseDatos(MaestroBaseDatos maestro) {
  return Config().BaseDatos + QString::fromLatin1(Envio(maestro).extension);
}

// Copies record n of one file over record m of another, changing only the code. Everything else
// travels as stored, the mark included. The read comes first, so a failure there leaves the
// destination untouched.
bool CopiarRegistroConCodigo(std::string_view codigo, const QString& archivoOrigen, int64_t n,
                             const QString& archivoDestino, int64_t m, int largoRegistro, QString* error) {
  std::string reg;
  if (!LeerRegistro(archivoOrigen, largoRegistro, n, &reg, error)) return false;
  // The code is brought to exactly nine characters, so the fields behind it keep their positions.
  FijarCampo(reg, kCampoCodigo, AjustarLongitud(codigo, kCampoCodigo.largo));
  return GrabarRegistro(archivoDestino, largoRegistro, m, reg, error);
}

// Returns how many records were sent and lost their mark. 0 stands for nothing marked, a refusal,
// or a failure already shown to the user.
int EnviarMaestroBaseDatos(MaestroBaseDatos maestro, AnfitrionMaestro& anfitrion) {
  const MiembroEnvio& m = Envio(maestro);
  const int largo = Diseno(m.tipo).Largo;
  const QString tituloEnvio = QStringLiteral("Enviar a la BD");
  const QString rutaTienda = anfitrion.RutaArchivo();
  // Lives until the function returns, so it covers the reading of the marks, the sends and the
  // transaction that clears them.
  ArchivoEditorCerrado cerrado(anfitrion);

  // The marked records, in file order.
  std::vector<Entrada> entradas;
  {
    // The block closes the file before any question is asked and before the sends open it again by
    // path.
    ArchivoRegistros f;
    // A store that has no file of this kind yet is not an error: the list stays empty and the user
    // is told that nothing is marked.
    if (ExisteArchivo(ResolverNombre(rutaTienda))) {
      if (!f.Abrir(rutaTienda, largo, ArchivoRegistros::Lectura)) {
        MsgBox(f.UltimoError(), Msg::Critico, tituloEnvio);
        return 0;
      }
      std::string reg;
      for (int64_t n = 1; n <= f.NumRegistros(); ++n) {
        if (!f.Leer(n, &reg)) {
          MsgBox(f.UltimoError(), Msg::Critico, tituloEnvio);
          return 0;
        }
        // Any character other than a space counts as a mark, and a space is what the transaction
        // at the end writes back.
        if (MarcaRegistro(reg) != ' ') entradas.push_back({std::string(LeerCampoRecortado(reg, kCampoCodigo)), n});
      }
    }
  }
  if (entradas.empty()) {
    MsgBox(U(m.sinMarcados), Msg::Informacion, tituloEnvio);
    return 0;
  }
  if (MsgBox(U(m.confirmacion), Msg::SiNo | Msg::Pregunta, tituloEnvio) != RespSi) return 0;

  const QString rutaBase = RutaBaseDatos(maestro);
  // Record numbers in the store, not in the database: the records whose mark has to go.
  std::vector<int64_t> enviados;
  // Other stores send to the same database at any moment: the search and the write of
  // each record happen under a short lock of the database (never held over a question),
  // and a record counts as sent only once read back from the database as written.
  enum class Paso { Enviado, Conflicto, Error };
  // confirmado: the user said Yes to writing over another identity. On Conflicto,
  // *base is the database's record.
  auto enviar = [&](const Entrada& e, const std::string& tienda, bool confirmado, std::string* base) {
    // Search and write must share one hold of the lock. Otherwise two stores could both count 40
    // records and both write number 41, and one record would be lost. Every return releases it.
    CandadoArchivo candado(rutaBase);
    if (!candado.Tomado()) {
      MsgBox(QStringLiteral("No fue posible abrir la Base de Datos:\n") + rutaBase + u'\n' + TextoErrno(errno),
             Msg::Critico, tituloEnvio);
      return Paso::Error;
    }
    // 0 until the code is found, since records count from 1.
    int64_t destino = 0;
    {
      // The block closes this handle before CopiarRegistroConCodigo opens the same file by path
      // for the write.
      ArchivoRegistros bd;
      if (!bd.Abrir(rutaBase, largo, ArchivoRegistros::Crear)) {
        MsgBox(QStringLiteral("No fue posible abrir la Base de Datos:\n") + rutaBase + u'\n' + bd.UltimoError(),
               Msg::Critico, tituloEnvio);
        return Paso::Error;
      }
      std::string reg;
      for (int64_t n = 1; n <= bd.NumRegistros(); ++n) {
        if (!bd.Leer(n, &reg)) {
          MsgBox(QStringLiteral("No fue posible leer la Base de Datos:\n") + rutaBase + u'\n' + bd.UltimoError(),
                 Msg::Critico, tituloEnvio);
          return Paso::Error;
        }
        // The first record with the code wins. Leaving the loop here also keeps `reg` on that
        // record, which the identity test below compares.
        if (LeerCampoRecortado(reg, kCampoCodigo) == e.codigo) {
          destino = n;
          break;
        }
      }
      // A new code goes after the last record: with 12 records it becomes number 13, and in an
      // empty file number 1. A known code with the same identity is overwritten in place without a
      // question.
      if (destino == 0) {
        destino = bd.NumRegistros() + 1;
      } else if (!confirmado &&
                 Identidad(reg, m.tipo, m.identificadores) != Identidad(tienda, m.tipo, m.identificadores)) {
        *base = reg;
        return Paso::Conflicto;
      }
    }
    QString error;
    std::string escrito;
    if (!CopiarRegistroConCodigo(e.codigo, rutaTienda, e.registro, rutaBase, destino, largo, &error) ||
        !LeerRegistro(rutaBase, largo, destino, &escrito, &error)) {
      MsgBox(QStringLiteral("No fue posible grabar en la Base de Datos:\n") + rutaBase + u'\n' + error,
             Msg::Critico, tituloEnvio);
      return Paso::Error;
    }
    // What the database must now hold: the store's record as it was read before the send, with the
    // code written the same way the copy does it. The copy reads the store's record again, so a
    // difference between the two readings is caught here too.
    std::string esperado = tienda;
    FijarCampo(esperado, kCampoCodigo, AjustarLongitud(e.codigo, kCampoCodigo.largo));
    if (escrito != esperado) {
      MsgBox(QStringLiteral("No fue posible grabar en la Base de Datos:\n") + rutaBase + u'\n' +
                 QStringLiteral("El registro grabado no se pudo comprobar."),
             Msg::Critico, tituloEnvio);
      return Paso::Error;
    }
    return Paso::Enviado;
  };
  // An error ends the run, while a No to a conflict skips only that record. In both cases the
  // records already sent go on to lose their marks.
  for (const Entrada& e : entradas) {
    std::string tienda;
    QString error;
    if (!LeerRegistro(rutaTienda, largo, e.registro, &tienda, &error)) {
      MsgBox(error, Msg::Critico, tituloEnvio);
      break;
    }
    std::string base;
    Paso paso = enviar(e, tienda, false, &base);
    if (paso == Paso::Conflicto) {
      // Asked with the database free; Yes writes over the record that holds the code
      // when the write comes.
      if (!PreguntarConflictoEnvio(m, tienda, base)) continue;
      // The whole search is repeated, because the database was free during the question. If the
      // code has gone meanwhile, the record is appended instead.
      paso = enviar(e, tienda, true, &base);
    }
    if (paso == Paso::Error) break;
    if (paso == Paso::Enviado) enviados.push_back(e.registro);
  }
  if (enviados.empty()) return 0;

  // The records written lose their mark, all of them or none.
  TransaccionAlmacen tx(BaseAlmacen());
  std::string reg;
  for (int64_t n : enviados) {
    // Record 3 of 200 bytes starts at 400. `n` has 64 bits, so the product does too.
    const int64_t desde = (n - 1) * largo;
    if (!tx.Leer(rutaTienda, desde, size_t(largo), &reg)) break;
    // The mark is the last byte of the record; the rest is written back as just read.
    reg.back() = ' ';
    // A break only ends the loop. The test of tx.Resultado() after it is what keeps a partial set
    // from being confirmed.
    if (!tx.Escribir(rutaTienda, desde, reg)) break;
  }
  // When this fails the records are already in the database and keep their marks in the store.
  // Sending them again finds each code with the same identity and writes over it without a
  // question, so repeating does no harm.
  if (!tx.Resultado().Correcto || !tx.Confirmar()) {
    MsgBox(tx.Resultado().Mensaje(), Msg::Critico, tituloEnvio);
    return 0;
  }
  return int(enviados.size());
}

// This and the functions after it only fix the kind; the work and the meaning of the result are
// those of EnviarMaestroBaseDatos.
int EnviarInsumosBaseDatos(AnfitrionMaestro& a) { return EnviarMaestroBaseDatos(MaestroBaseDatos::Insumos, a); }
int EnviarCentrosBaseDatos(AnfitrionMaestro& a) { return EnviarMaestroBaseDatos(MaestroBaseDatos::Centros, a); }
int EnviarProveedoresBaseDatos(AnfitrionMaestro& a) {
  return EnviarMaestroBaseDatos(MaestroBaseDatos::Proveedores, a);
}
int EnviarEmpleadosBaseDatos(AnfitrionMaestro& a) { return EnviarMaestroBaseDatos(MaestroBaseDatos::Empleados, a); }
int EnviarCuentasSalidaBaseDatos(AnfitrionMaestro& a) {
  return EnviarMaestroBaseDatos(MaestroBaseDatos::CuentasSalida, a);
}
int EnviarCuentasEntradaBaseDatos(AnfitrionMaestro& a) {
  return EnviarMaestroBaseDatos(MaestroBaseDatos::CuentasEntrada, a);
}
int EnviarCotizacionesBaseDatos(AnfitrionMaestro& a) {
  return EnviarMaestroBaseDatos(MaestroBaseDatos::Cotizaciones, a);
}

void ComandoEnviarBaseDatos(MaestroBaseDatos maestro, AnfitrionMaestro& anfitrion) {
  if (maestro == MaestroBaseDatos::Insumos && anfitrion.Vista() == Vista::Creacion) return;
  // Without this test RutaBaseDatos would yield a bare extension such as ".ISU" as the file name.
  if (Config().BaseDatos.trimmed().isEmpty()) {
    MsgBox(QStringLiteral("No se ha indicado la Base de Datos"), Msg::Informacion);
    return;
  }
  // The send reads fields and marks from the file, not from the screen, so pending edits must be
  // saved first. A page that cannot be saved cancels the command.
  if (!anfitrion.GrabarPagina(true)) return;
  const int n = EnviarMaestroBaseDatos(maestro, anfitrion);
  // Nothing is said on 0: either a box has already explained it or the user answered No.
  if (n > 0) {
    MsgBox(QStringLiteral("Se ha enviado ") + QString::number(n) + U(Envio(maestro).enviados), Msg::Informacion);
    // The marks were cleared in the file, so the page on screen still shows the old ones until it
    // is redrawn.
    anfitrion.Redibujar(true);
  }
}

// --- Bringing ----------------------------------------------------------------------

namespace {

// What differs between kinds when bringing: the fields compared, the kernel function that adds the
// record, the index to refresh and the texts of the boxes.
struct MiembroTraer {
  TipoRegistro tipo;
  // Separate from the list used for sending, and not always equal to it: centres compare 2, 3, 5
  // and 6 here but 2, 3 and 7 there. A change to one does not reach the other.
  std::vector<int> identificadores;
  // It counts positions in `identificadores`, not field numbers: for quotations 2 points at field
  // 4, for centres 3 points at field 6.
  int dinero;  // which identifying value the conflict box writes "[$" (0-based; -1 none)
  // Adds the database's record to the store and returns the code it received there, empty when it
  // failed.
  std::string (*traer)(std::string_view, const QString&, IndiceCodigos*);
  // Which of the store's kept indexes has to match the editor's once a record has been added.
  IndiceCodigos TablaIndicesAlmacen::*indice;
  const char* conflicto[3];
  const char* pregunta[2];
  const char* tituloConflicto;
  const char* existe;
  const char* tituloExiste;
  const char* recordatorio;  // nullptr: none
};

// Indexed like Envio, so the rows follow the order of MaestroBaseDatos. Only insumos and centres
// carry a reminder, as those are the kinds linked to the budget.
const MiembroTraer& Traida(MaestroBaseDatos m) {
  static const MiembroTraer miembros[] = {
      {TipoRegistro::Insumo, {2, 3, 4}, -1, &TraerInsumo, &TablaIndicesAlmacen::IndiceInsumos,
       {"El siguiente insumo de este", "almacén, tiene un código igual al", "del insumo que intenta traer: "},
       {"Desea traer el insumo de todos modos y que", "el sistema le asigne un código diferente?"},
       "Conflicto de Insumos", "El insumo ya existe en este", "Ya existe el Insumo ",
       "Recuerde vincular el nuevo Insumo con un Recurso Básico del Presupuesto"},
      {TipoRegistro::Centro, {2, 3, 5, 6}, 3, &TraerCentro, &TablaIndicesAlmacen::IndiceCentros,
       {"El siguiente centro de costos de este", "almacén, tiene un código igual al",
        "del centro de costos que intenta traer: "},
       {"Desea traer el centro de costos de todos modos y que", "el sistema le asigne un código diferente?"},
       "Conflicto de centros de costos", "El centro de costos ya existe en este", "Ya existe el centro de costos",
       "Recuerde vincular el nuevo Centro con un Item del Presupuesto"},
      {TipoRegistro::Proveedor, {2, 8}, -1, &TraerProveedor, &TablaIndicesAlmacen::IndiceProveedores,
       {"El siguiente proveedor de este", "almacén, tiene un código igual al", "del proveedor que intenta traer: "},
       {"Desea traer el proveedor de todos modos y que", "el sistema le asigne un código diferente?"},
       "Conflicto de Proveedores", "El proveedor ya existe en este", "Ya existe el Proveedor ", nullptr},
      {TipoRegistro::Empleado, {2, 3, 5}, -1, &TraerEmpleado, &TablaIndicesAlmacen::IndiceEmpleados,
       {"El siguiente empleado de este", "almacén, tiene un código igual al", "del empleado que intenta traer: "},
       {"Desea traer el empleado de todos modos y que", "el sistema le asigne un código diferente?"},
       "Conflicto de Empleados", "El empleado ya existe en este", "Ya existe el Empleado", nullptr},
      {TipoRegistro::CuentaSalida, {2, 3}, -1, &TraerCuentaSalida, &TablaIndicesAlmacen::IndiceCuentasSalida,
       {"La siguiente cuenta de salida de este", "almacén, tiene un código igual al",
        "de la cuenta que intenta traer: "},
       {"Desea traer la cuenta de todos modos y que", "el sistema le asigne un código diferente?"},
       "Conflicto de Cuentas", "La cuenta de salida ya existe en este", "Ya existe la Cuenta de Salida", nullptr},
      {TipoRegistro::CuentaEntrada, {2}, -1, &TraerCuentaEntrada, &TablaIndicesAlmacen::IndiceCuentasEntrada,
       {"La siguiente cuenta de entrada de este", "almacén, tiene un código igual al",
        "de la cuenta que intenta traer: "},
       {"Desea traer la cuenta de todos modos y que", "el sistema le asigne un código diferente?"},
       "Conflicto de Cuentas", "La cuenta de entrada ya existe en este", "Ya existe la Cuenta de Entrada", nullptr},
      // The price takes part: a quotation at another price is another offer.
      {TipoRegistro::Cotizacion, {2, 3, 4, 5}, 2, &TraerCotizacion, &TablaIndicesAlmacen::IndiceCotizaciones,
       {"La siguiente cotización de este", "almacén, tiene un código igual al",
        "de la cotización que intenta traer: "},
       {"Desea traer la cotización de todos modos y que", "el sistema le asigne un código diferente?"},
       "Conflicto de Cotizaciones", "La cotización ya existe en este", "Ya existe la Cotización", nullptr},
  };
  return miembros[int(m)];
}

void AvisarErrorTraer(const QString& texto) { MsgBox(texto, Msg::Exclamacion, QStringLiteral("Error al Traer")); }

}  // namespace

// Returns the code the record has in the store afterwards, which may differ from the one asked
// for, or an empty string when nothing was brought.
std::string TraerMaestroBaseDatos(MaestroBaseDatos maestro, AnfitrionMaestro& anfitrion, std::string_view codigoDado,
                                  const QString& rutaBaseDatos) {
  const MiembroTraer& m = Traida(maestro);
  const int largo = Diseno(m.tipo).Largo;
  const std::string codigo(RecortarEspacios(codigoDado));
  // An empty code and the word "CONTROLTAB" both end here without a message.
  if (codigo.empty() || codigo == "CONTROLTAB") return {};

  // The database's record with the code.
  std::string base;
  {
    // The block closes the database before the kernel function opens it again by its path.
    ArchivoRegistros bd;
    if (!ExisteArchivo(ResolverNombre(rutaBaseDatos)) || !bd.Abrir(rutaBaseDatos, largo, ArchivoRegistros::Lectura)) {
      AvisarErrorTraer(QStringLiteral("Sucedió un error al tratar de acceder al archivo ") + rutaBaseDatos);
      return {};
    }
    std::string reg;
    // A filled `base` ends the loop, so the first record with the code is taken. It cannot stay
    // empty after a match, since the whole record is copied and the code sought is not empty.
    for (int64_t n = 1; n <= bd.NumRegistros() && base.empty(); ++n) {
      if (!bd.Leer(n, &reg)) {
        AvisarErrorTraer(QStringLiteral("Sucedió un error al tratar de acceder al archivo ") + rutaBaseDatos);
        return {};
      }
      if (LeerCampoRecortado(reg, kCampoCodigo) == codigo) base = reg;
    }
  }
  // The file could be read but holds no such code, so the user gets a different message from that
  // of an unreachable file.
  if (base.empty()) {
    AvisarErrorTraer(QStringLiteral("El código [") + DeCp1252(codigo) +
                     QStringLiteral("] ya no se encuentra en el archivo ") + rutaBaseDatos);
    return {};
  }

  // The store's record with the code, when there is one.
  const NumeroRegistro n = IndiceBuscarCodigo(anfitrion.IndiceCodigosEditor(), codigo, -1);
  // No record with this code in the store means no possible clash, and the record is brought
  // without a question.
  if (n > 0) {
    std::string tienda;
    QString error;
    if (!LeerRegistro(anfitrion.RutaArchivo(), largo, n, &tienda, &error)) {
      MsgBox(error, Msg::Critico, QStringLiteral("Error al Traer"));
      return {};
    }
    // A code in use splits in two cases. With another identity the user is asked, and Yes goes on
    // to bring the record under a different code; the store's own record is not overwritten,
    // unlike in a send. With the same identity the item is already here and nothing is added.
    const std::vector<std::string> propia = Identidad(tienda, m.tipo, m.identificadores);
    if (propia != Identidad(base, m.tipo, m.identificadores)) {
      QString valores;
      // These are the store's values, already trimmed. With -1 in `dinero` no position matches and
      // all are written as text.
      for (size_t i = 0; i < propia.size(); ++i) valores += Corchete(propia[i], int(i) == m.dinero);
      const QStringList lineas = {U(m.conflicto[0]), U(m.conflicto[1]), U(m.conflicto[2]), QString(), valores,
                                  QString(),         U(m.pregunta[0]),  U(m.pregunta[1]),  QString(), QString()};
      if (MsgBox(lineas.join(u'\n'), Msg::SiNo | Msg::Pregunta, U(m.tituloConflicto)) != RespSi) return {};
    } else {
      MsgBox(U(m.existe) + QStringLiteral("\nalmacén, con el código [") + DeCp1252(codigo) + QStringLiteral("]\n\n"),
             Msg::Informacion, U(m.tituloExiste));
      return {};
    }
  }

  std::string traido;
  {
    // The block gives the file back to the editor before the view moves to the new record below.
    ArchivoEditorCerrado cerrado(anfitrion);
    traido = m.traer(codigo, rutaBaseDatos, &anfitrion.IndiceCodigosEditor());
    // The kernel function worked on the editor's index. The store's kept index of the kind
    // receives a copy, so that both describe the file with its new record.
    IndiceCopiar(anfitrion.IndiceCodigosEditor(), &(IndicesAlmacen().*m.indice));
  }
  if (traido.empty()) return {};  // the kernel told the user why
  // Only a store that has no name yet is flagged as unsaved here.
  if (Almacen().AlmacenActual.isEmpty()) Almacen().AlmacenSinGrabar = -1;
  // The creation view has to be left first, so that the move to the last record shows the one just
  // brought.
  if (anfitrion.Vista() == Vista::Creacion) anfitrion.CambiarAVistaFicha();
  anfitrion.IrAlUltimoRegistro();
  // The reminder makes sense only with a budget associated, so that is checked, and only for the
  // kinds that have a text.
  if (m.recordatorio && ValidarPresupuestoAsociado())
    MsgBox(U(m.recordatorio), Msg::Informacion);
  return traido;
}

// These functions fix the kind as the sending ones do; codigo and ruta pass through unchanged.
std::string TraerInsumoBaseDatos(AnfitrionMaestro& a, std::string_view codigo, const QString& ruta) {
  return TraerMaestroBaseDatos(MaestroBaseDatos::Insumos, a, codigo, ruta);
}
std::string TraerCentroBaseDatos(AnfitrionMaestro& a, std::string_view codigo, const QString& ruta) {
  return TraerMaestroBaseDatos(MaestroBaseDatos::Centros, a, codigo, ruta);
}
std::string TraerProveedorBaseDatos(AnfitrionMaestro& a, std::string_view codigo, const QString& ruta) {
  return TraerMaestroBaseDatos(MaestroBaseDatos::Proveedores, a, codigo, ruta);
}
std::string TraerEmpleadoBaseDatos(AnfitrionMaestro& a, std::string_view codigo, const QString& ruta) {
  return TraerMaestroBaseDatos(MaestroBaseDatos::Empleados, a, codigo, ruta);
}
std::string TraerCuentaSalidaBaseDatos(AnfitrionMaestro& a, std::string_view codigo, const QString& ruta) {
  return TraerMaestroBaseDatos(MaestroBaseDatos::CuentasSalida, a, codigo, ruta);
}
std::string TraerCotizacionBaseDatos(AnfitrionMaestro& a, std::string_view codigo, const QString& ruta) {
  return TraerMaestroBaseDatos(MaestroBaseDatos::Cotizaciones, a, codigo, ruta);
}
// The one for entry accounts, although its name does not tell the kind.
std::string TraerDeBD(AnfitrionMaestro& a, std::string_view codigo, const QString& ruta) {
  return TraerMaestroBaseDatos(MaestroBaseDatos::CuentasEntrada, a, codigo, ruta);
}

}  // namespace velmara
