#include "editor/comandos_editor.h"

#include <QFileInfo>

#include "editor/comandos_dialogo.h"
#include "editor/dialogo_busca.h"
#include "editor/dialogo_marca.h"
#include "editor/marcar_registros.h"
#include "kernel/estado_proceso.h"
#include "kernel/registros.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"

namespace velmara {

namespace {

// The code F5 looked up last (Shift+F5 goes there again).
QString& UltimoCodigoLocalizado() {
  static QString c;
  return c;
}
void ReiniciarUltimoCodigo() { UltimoCodigoLocalizado().clear(); }
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "codigo_localizado", &ReiniciarUltimoCodigo);

const CampoComando* CampoSinCopia(const ModeloEditor& e, const std::vector<CampoComando>& campos) {
  return e.ColumnaSinCopia >= 1 && size_t(e.ColumnaSinCopia) <= campos.size() ? &campos[size_t(e.ColumnaSinCopia - 1)]
                                                                               : nullptr;
}

// After a command that changed the file: the count again, the page and the current
// record inside it, and the creation view when no record is left.
void TrasCambio(ModeloEditor& e) {
  e.AbrirArchivoEditor();
  e.ArchivoModificado = true;
  if (e.NumRegistros == 0) {
    e.PrimerRegistroVisible = 1;
    e.RegistroActual = 1;
    e.ModoEditor = Vista::Creacion;
    e.CerrarArchivoEditor();
    e.IniciarEditor();
    e.ActivarEditor();
    e.ArchivoModificado = true;  // opening again does not forget the change
    return;
  }
  if (e.ModoEditor == Vista::Tabla) {
    const int32_t rv = std::min<int32_t>(e.RenglonesPagina, e.NumRegistros);
    e.RenglonesVisibles = rv;
    if (e.PrimerRegistroVisible + rv - 1 > e.NumRegistros) e.PrimerRegistroVisible = std::max(1, e.NumRegistros - rv + 1);
    e.RegistroActual = std::clamp(e.RegistroActual, 1, std::max(1, rv));
    e.Barra.Valor = e.PrimerRegistroVisible;
  } else if (e.ModoEditor == Vista::Ficha) {
    e.RegistroActual = std::clamp(e.RegistroActual, 1, e.NumRegistros);
    e.Barra.Valor = e.RegistroActual;
  }
}

int Marcar(ModeloEditor& e, int comando, const ArchivoComando& a, const std::vector<CampoComando>& campos) {
  ContextoMarca c;
  c.Archivo = a;
  c.Columnas = campos;
  for (int k = 1; k <= e.NumColumnas(); ++k) c.Titulos << e.Col(k).Titulo(1).trimmed();
  c.NumeroCamposCriterio = e.NumeroCamposCriterio > 0 ? e.NumeroCamposCriterio : -1;
  c.RegistroActual = e.RegistroEnCursor();
  c.ColumnaActual = e.ColumnaActual;
  c.TextoCelda = e.TextoCelda(e.RenglonCeldas(e.RegistroActual), e.ColumnaActual);
  return MarcarRegistros(c, comando);
}

}  // namespace

ArchivoComando ArchivoDeEditor(ModeloEditor& e, std::function<bool(CambioRegistros)> permitir) {
  ArchivoComando a;
  a.Ruta = e.RutaArchivoActual;
  a.LargoRegistro = e.LargoRegistroActual;
  a.PosicionMarca = e.PosicionMarca;
  a.ConIndiceCodigos = e.ConIndiceCodigos;
  a.InicioCodigo = e.InicioCodigo;
  a.LargoCodigo = e.LargoCodigo;
  a.Indice = &e.IndiceCodigosEditor;
  a.VerificarUsoRegistros = e.VerificarUsoRegistros;
  a.PosicionUso = e.PosicionUso;
  a.Clase = QFileInfo(e.RutaArchivoActual).suffix().toUpper();
  a.Permitir = permitir ? std::move(permitir) : e.Ganchos.Permitir;
  return a;
}

std::vector<CampoComando> CamposDeEditor(const ModeloEditor& e) {
  std::vector<CampoComando> v;
  for (int c = 1; c <= e.NumColumnas(); ++c) {
    const ColumnaEditor& col = e.Col(c);
    v.push_back({col.InicioCampo, col.LargoCampo, col.Oculta, col.Bloqueada});
  }
  return v;
}

bool EjecutarComandoRegistro(ModeloEditor& e, ComandoEditor comando, int shift,
                             const std::function<bool(CambioRegistros)>& permitir) {
  const ArchivoComando a = ArchivoDeEditor(e, permitir);
  const std::vector<CampoComando> campos = CamposDeEditor(e);
  const NumeroRegistro actual = e.RegistroEnCursor();
  const bool conShift = shift & 1;
  // The commands that replace the file by a new one work with the editor's handle closed.
  auto Cerrado = [&](auto&& cuerpo) {
    e.CerrarArchivoEditor();
    const bool hecho = cuerpo();
    if (hecho) TrasCambio(e);
    else e.AbrirArchivoEditor();
    return true;
  };
  switch (comando) {
    case ComandoEditor::Buscar: {
      const Hallazgo h = ComandoBuscar(a, campos, actual, e.ColumnaActual, conShift);
      if (h.Registro > 0) e.IrARegistro(h.Registro, h.Columna);
      return true;
    }
    case ComandoEditor::Reemplazar:
      if (ComandoReemplazar(a, campos) > 0) e.ArchivoModificado = true;
      e.RefrescarEditor(1);
      return true;
    case ComandoEditor::Localizar: {
      QString codigo = UltimoCodigoLocalizado();
      if (!conShift || codigo.isEmpty()) {
        ValoresBusqueda v;
        v.TextoDialogoBuscar = codigo;
        codigo = PedirBusqueda(v, PeticionLocalizarRegistro()).TextoDialogoBuscar;
        if (codigo.isEmpty()) return true;
        UltimoCodigoLocalizado() = codigo;
      }
      const NumeroRegistro n = IndiceBuscarCodigo(e.IndiceCodigosEditor, ACp1252(codigo));
      if (n > 0 && n <= e.NumRegistros) e.IrARegistro(n, 1);
      else MsgBox(QStringLiteral("El Código ") + codigo + QStringLiteral(" no existe"), Msg::Exclamacion);
      return true;
    }
    case ComandoEditor::Ordenar:
    case ComandoEditor::OrdenarPorColumna: {
      QStringList titulos;
      for (int c = 1; c <= e.NumColumnas(); ++c) titulos << e.Col(c).Titulo(1).trimmed();
      const bool primero = comando == ComandoEditor::OrdenarPorColumna;
      Cerrado([&] { return ComandoOrdenar(a, campos, titulos, &e.OrdenColumnasListado, primero, e.ColumnaActual); });
      e.RefrescarEditor(-1);
      e.UbicarCajaEdicion();
      return true;
    }
    case ComandoEditor::InsertarRegistros:
      if (ComandoInsertar(a, actual) > 0) TrasCambio(e);
      return true;
    case ComandoEditor::EliminarRegistros:
      if (e.ModoEditor == Vista::Creacion) return true;
      return Cerrado([&] { return EliminarRegistros(a, e.ModoEditor == Vista::Ficha, actual, true); });
    case ComandoEditor::DialogoMarcar: {
      const int operacion = PedirComandoMarca();
      if (operacion > 0) Marcar(e, operacion, a, campos);
      return true;
    }
    case ComandoEditor::MarcarHastaActual:
      Marcar(e, 8, a, campos);
      return true;
    case ComandoEditor::MarcarDesdeActual:
      Marcar(e, 9, a, campos);
      return true;
    case ComandoEditor::Recodificar: {
      std::vector<std::pair<std::string, std::string>> cambios;
      if (!ComandoRecodificar(a, e.LargoCodigo, &cambios)) return true;
      e.ArchivoModificado = true;
      if (e.ConIndiceCodigos && !cambios.empty()) {
        e.CambiosCodigo = cambios;  // what the window carries into the other files on the notice
        if (e.Ganchos.Aviso) e.Ganchos.Aviso(QStringLiteral("RECODIFICA"));
      }
      return true;
    }
    case ComandoEditor::Multiplicar:
      if (e.ColumnaFactor < 1 || e.ColumnaFactor > e.NumColumnas()) return true;
      if (ComandoMultiplicar(a, campos[size_t(e.ColumnaFactor - 1)], e.Col(e.ColumnaFactor).Titulo(1).trimmed()))
        e.ArchivoModificado = true;
      return true;
    case ComandoEditor::CambiarMayusculas:
      if (e.ColumnaActual >= 1 && e.ColumnaActual <= e.NumColumnas() &&
          ComandoMayusculas(a, campos[size_t(e.ColumnaActual - 1)], actual))
        e.ArchivoModificado = true;
      return true;
    case ComandoEditor::CortarRegistro:
      Cerrado([&] { return CortarRegistro(a, actual); });
      e.RegistroCopiado = RegistroCopiado().Registro;
      return true;
    case ComandoEditor::PegarRegistro: {
      // A record the editor copied itself (Ctrl+Shift+C) comes from this file.
      if (e.RegistroCopiado != RegistroCopiado().Registro) RegistroCopiado() = {e.RegistroCopiado, a.Clase};
      const bool hecho = PegarRegistro(a, actual, CampoSinCopia(e, campos));
      e.RegistroCopiado = RegistroCopiado().Registro;
      if (hecho) TrasCambio(e);
      return hecho;
    }
    case ComandoEditor::MoverMarcados:
      return Cerrado([&] { return MoverMarcadosEditor(a, actual); });
    case ComandoEditor::DuplicarRegistros:
      if (ComandoDuplicar(a, false, actual, CampoSinCopia(e, campos)) > 0) TrasCambio(e);
      return true;
  }
  return false;
}

void InstalarComandosRegistro(ModeloEditor& e, std::function<bool(CambioRegistros)> permitir) {
  e.Ganchos.Comando = [&e, permitir = std::move(permitir)](ComandoEditor c, int shift) {
    return EjecutarComandoRegistro(e, c, shift, permitir);
  };
}

}  // namespace velmara
