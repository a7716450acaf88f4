// The editor's keys: the common keys of every view, the table view's and the card
// views' own, the keystroke filter of the edit box, and the few record commands that
// the keys run here (fill a column, the card-view duplicate, the mark toggle, copy).
//
// Almost every key follows one pattern: store the edit box into its cell, redraw that
// cell, save the page (a refused save ends the key with nothing moved), act, refresh
// the page and place the edit box over the current cell.
#include "editor/teclas_editor.h"

#include <QKeyEvent>
#include <algorithm>

#include "editor/comandos_editor.h"
#include "editor/modelo_editor.h"
#include "editor/tipos_campo.h"
#include "kernel/permisos.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"
#include "platform/entorno.h"
#include "platform/mensajes.h"

namespace velmara {

// Maps a Qt key to the editor's own code and shift bits. Only Shift, Ctrl and Alt are carried
// over, so a key of the numeric pad, which Qt flags with a modifier of its own, still passes the
// exact shift comparisons below. Code 0 stands for a key without a translation here.
TeclaTraducida TraducirTecla(const QKeyEvent& e) {
  TeclaTraducida t;
  const Qt::KeyboardModifiers m = e.modifiers();
  if (m & Qt::ShiftModifier) t.shift |= Mayus::Shift;
  if (m & Qt::ControlModifier) t.shift |= Mayus::Ctrl;
  if (m & Qt::AltModifier) t.shift |= Mayus::Alt;
  const int k = e.key();
  if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) {
    t.codigo = k;
  } else if (k >= Qt::Key_F1 && k <= Qt::Key_F12) {
    t.codigo = Tecla::F1 + (k - Qt::Key_F1);
  } else {
    switch (k) {
      case Qt::Key_Backspace: t.codigo = Tecla::Retroceso; break;
      case Qt::Key_Tab: t.codigo = Tecla::Tab; break;
      // Qt reports Shift+Tab as a key of its own; it becomes Tab with the Shift bit, the pair the
      // handlers test.
      case Qt::Key_Backtab: t.codigo = Tecla::Tab; t.shift |= Mayus::Shift; break;
      case Qt::Key_Return:
      case Qt::Key_Enter: t.codigo = Tecla::Enter; break;
      case Qt::Key_Escape: t.codigo = Tecla::Escape; break;
      case Qt::Key_Space: t.codigo = Tecla::Espacio; break;
      case Qt::Key_PageUp: t.codigo = Tecla::RePag; break;
      case Qt::Key_PageDown: t.codigo = Tecla::AvPag; break;
      case Qt::Key_End: t.codigo = Tecla::Fin; break;
      case Qt::Key_Home: t.codigo = Tecla::Inicio; break;
      case Qt::Key_Left: t.codigo = Tecla::Izquierda; break;
      case Qt::Key_Up: t.codigo = Tecla::Arriba; break;
      case Qt::Key_Right: t.codigo = Tecla::Derecha; break;
      case Qt::Key_Down: t.codigo = Tecla::Abajo; break;
      case Qt::Key_Insert: t.codigo = Tecla::Insertar; break;
      case Qt::Key_Delete: t.codigo = Tecla::Suprimir; break;
      case Qt::Key_Equal: t.codigo = Tecla::Igual; break;
      default: t.codigo = 0; break;
    }
  }
  return t;
}

// ---- The pattern's steps ----

void ModeloEditor::Almacenar() {
  if (NumColumnas() >= 1 && ColumnaActual >= 1 && ColumnaActual <= NumColumnas())
    GuardarCelda(ACp1252(Caja.Texto), RegistroActual, ColumnaActual);
  // The family's check of the stored cell may fill others of the card (an insumo's proposed
  // price and tax): they show at once.
  if (Ganchos.CeldaGuardada && NumColumnas() >= 1)
    RedibujandoLoQueCambie([this] { Ganchos.CeldaGuardada(RegistroActual, ColumnaActual); });
}

void ModeloEditor::RedibujarActual() { DibujarCelda(RegistroActual, ColumnaActual); }

void ModeloEditor::ConfirmarCeldaFicha() {
  // Stored first, so that the check and the description work on the typed text. The answer of the
  // check is not used: the caller moves on either way, whereas CambiarPaginaRenglones stays on a
  // refused cell.
  Almacenar();
  RedibujarActual();
  ValidarCeldaRedibujando(ColumnaActual, false);
  if (Ganchos.DescripcionCampo) Ganchos.DescripcionCampo(ColumnaActual, true);
}

bool ModeloEditor::Grabar() { return GrabarPaginaEditor(true); }

bool ModeloEditor::Ejecutar(ComandoEditor comando, int shift) {
  // False, also when the window has set no command hook, means that the command was not carried
  // out; callers then skip their refresh or, as CopiarRegistro does, do the work themselves.
  return Ganchos.Comando ? Ganchos.Comando(comando, shift) : false;
}

// ---- Common keys ----

void ModeloEditor::TeclaEditor(int& codigo, int shift) {
  // codigo goes back as 0 when the key is used up and unchanged when it is left to the caller. The
  // order matters: F9, F2, the commands and Alt+K work in either mode, while the moves at the end
  // need ModoNavegacion.
  const bool creacion = ModoEditor == Vista::Creacion;
  if (codigo == Tecla::F9) {
    AbrirCalculadora();
    codigo = 0;
    return;
  }
  if (codigo == Tecla::F2 || (codigo == Tecla::Insertar && shift == 0)) {
    ModoNavegacion = !ModoNavegacion;
    Caja.ColorFondo = ModoNavegacion ? ColorFondoCaja : ColorFondoEditor;
    codigo = 0;
    return;
  }
  // These four keys leave typing mode and then go on below as moves in the same press. Left,
  // Right, Home and End do not, so while typing they return to the caller with their code intact.
  if ((codigo == Tecla::Tab || codigo == Tecla::Enter || codigo == Tecla::Arriba || codigo == Tecla::Abajo) &&
      !ModoNavegacion) {
    ModoNavegacion = true;
    Caja.ColorFondo = ColorFondoCaja;
  }
  // Find, replace, locate and sort: the cell is stored and the page saved first.
  auto Comando = [&](ComandoEditor c, bool consumirSiempre) {
    Almacenar();
    if (!Grabar()) {
      codigo = 0;
      return;
    }
    // Only F5 passes consumirSiempre as false: its code survives when the window does not carry
    // out the command.
    if (Ejecutar(c, shift) || consumirSiempre) codigo = 0;
  };
  if (!creacion && codigo == Tecla::F3) return Comando(ComandoEditor::Buscar, true);
  if (!creacion && codigo == Tecla::F4 && !(shift & Mayus::Shift)) return Comando(ComandoEditor::Reemplazar, true);
  if (!creacion && codigo == Tecla::F5) return Comando(ComandoEditor::Localizar, false);
  if (!creacion && codigo == Tecla::F7) return Comando(ComandoEditor::Ordenar, true);
  if (codigo == 'K' && shift == Mayus::Alt) {
    codigo = 0;
    int c = Ganchos.ElegirCaracter ? Ganchos.ElegirCaracter() : 0;
    if (c <= 0 || NumColumnas() == 0) return;
    // The chosen character passes the same filter as a typed one, which can refuse it by setting c
    // to 0. The cursor is read again after the filter; with "abc" and the cursor at 1, an X gives
    // "aXbc" and cursor 2.
    if (Ganchos.FiltrarTecla) Ganchos.FiltrarTecla(Caja.Texto, Caja.Cursor, c, Col(ColumnaActual).Formato);
    else FiltrarTeclaCampo(Caja.Texto, Caja.Cursor, c, Col(ColumnaActual).Formato);
    if (c == 0) return;
    const int cursor = std::clamp(Caja.Cursor, 0, int(Caja.Texto.size()));
    Caja.Texto = Caja.Texto.left(cursor) + QChar(char16_t(c)) + Caja.Texto.mid(cursor);
    Caja.Cursor = cursor + 1;
    Caja.SeleccionarTodo = false;
    return;
  }
  if (!ModoNavegacion) return;
  if (ModoEditor == Vista::Tabla) TeclaEditorTabla(codigo, shift);
  else TeclaEditorFicha(codigo, shift);
}

void ModeloEditor::FiltrarTeclaEditor(int& codigo) {
  // Enter and Tab are moves, handled in TeclaEditor; as characters they must not enter the text.
  if (codigo == Tecla::Enter || codigo == Tecla::Tab) {
    codigo = 0;
    return;
  }
  if (NumColumnas() == 0) return;
  if (Ganchos.FiltrarTecla) Ganchos.FiltrarTecla(Caja.Texto, Caja.Cursor, codigo, Col(ColumnaActual).Formato);
  else FiltrarTeclaCampo(Caja.Texto, Caja.Cursor, codigo, Col(ColumnaActual).Formato);
}

// ---- Table view ----

void ModeloEditor::TeclaEditorTabla(int& codigo, int shift) {
  // In this view RegistroActual is a screen row, 1 to rv, and PrimerRegistroVisible the record on
  // row 1: row 4 of a page that starts at 11 is record 14. rv is at least 1, or the page keys
  // would not advance.
  const int rv = std::max(1, RenglonesVisibles);
  const int ctrlShift = Mayus::Ctrl | Mayus::Shift;
  // The cell is stored and drawn before paso changes the row or column, because both steps work on
  // the current ones; the box is then placed over the new cell.
  auto Mover = [&](auto&& paso) {
    Almacenar();
    RedibujarActual();
    paso();
    UbicarCajaEdicion();
    codigo = 0;
  };
  // Shows another page. Its callers have stored the box and saved the page by then, since the rows
  // are about to show other records. Column 0 keeps the current column.
  auto Pagina = [&](int32_t primero, int renglon, int columna) {
    PrimerRegistroVisible = std::max<int32_t>(1, primero);
    RegistroActual = renglon;
    if (columna > 0) ColumnaActual = columna;
    RefrescarEditor(-1);
    UbicarCajaEdicion();
    FijarBarra(PrimerRegistroVisible);
  };
  // A command of the host after the cell is stored (and the page saved when asked).
  auto Comando = [&](ComandoEditor c, bool almacenar, bool grabar) {
    codigo = 0;
    if (almacenar) Almacenar();
    if (grabar && !Grabar()) return;
    if (Ejecutar(c, shift)) {
      AjustarBarraEditor();
      RefrescarEditor(-1);
      UbicarCajaEdicion();
    }
  };
  // First record of the last page, chosen so that the page is full when it can be: 25 records on
  // 10 rows give 16, 7 records give 1.
  const int32_t ultimaPagina = std::max<int32_t>(1, NumRegistros - rv + 1);

  if (shift == 0) {
    switch (codigo) {
      case Tecla::Tab:
      case Tecla::Derecha:
        return Mover([&] { ColumnaActual = SiguienteEditable(ColumnaActual + 1, 1); });
      case Tecla::Izquierda:
        return Mover([&] { ColumnaActual = SiguienteEditable(ColumnaActual - 1, -1); });
      case Tecla::Inicio:
        return Mover([&] { ColumnaActual = PrimeraEditable(); });
      case Tecla::Fin:
        return Mover([&] { ColumnaActual = UltimaEditable(); });
      case Tecla::Enter:
        Mover([&] {
          // Enter stays on the page. With AccionEnterEditor 1 it goes to the next column, and down
          // a row only when the column search comes round; with 2 it goes down, and from the last
          // row to the top of the next column; otherwise it goes down the same column, from the
          // last row to the first.
          auto Siguiente = [&] { RegistroActual = RegistroActual >= rv ? 1 : RegistroActual + 1; };
          if (AccionEnterEditor == 1) {
            const int antes = ColumnaActual;
            ColumnaActual = SiguienteEditable(ColumnaActual + 1, 1);
            if (ColumnaActual <= antes) Siguiente();
          } else if (AccionEnterEditor == 2) {
            if (RegistroActual >= rv) {
              RegistroActual = 1;
              ColumnaActual = SiguienteEditable(ColumnaActual + 1, 1);
            } else {
              ++RegistroActual;
            }
          } else {
            Siguiente();
          }
        });
        Caja.SeleccionarTodo = true;
        return;
      case Tecla::RePag:
        codigo = 0;
        Almacenar();
        RedibujarActual();
        if (!Grabar()) return;
        return Pagina(PrimerRegistroVisible - rv, RegistroActual, 0);
      case Tecla::AvPag: {
        codigo = 0;
        Almacenar();
        RedibujarActual();
        if (!Grabar()) return;
        int32_t primero = PrimerRegistroVisible + rv;
        // Near the end the page is pulled back to stay full: from 11, with 10 rows and 25 records,
        // 21 would show only five, so it starts at 16. Pressed again at 16, the key stays there.
        if (primero + rv - 1 >= NumRegistros) primero = ultimaPagina;
        return Pagina(primero, RegistroActual, 0);
      }
      case Tecla::Arriba:
        codigo = 0;
        Almacenar();
        RedibujarActual();
        // Only with AccionFlechasEditor 0 do the arrows leave the page at its edge, which needs
        // the page saved; on the first page Up just puts the box back. With other values the row
        // goes round from 1 to rv without a save.
        if (AccionFlechasEditor == 0 && RegistroActual == 1) {
          if (PrimerRegistroVisible <= 1) return UbicarCajaEdicion();
          if (!Grabar()) return;
          return Pagina(PrimerRegistroVisible - rv, rv, 0);
        }
        RegistroActual = RegistroActual <= 1 ? rv : RegistroActual - 1;
        return UbicarCajaEdicion();
      case Tecla::Abajo:
        codigo = 0;
        Almacenar();
        RedibujarActual();
        if (AccionFlechasEditor == 0 && RegistroActual >= rv) {
          if (PrimerRegistroVisible + rv - 1 >= NumRegistros) return UbicarCajaEdicion();
          if (!Grabar()) return;
          int32_t primero = PrimerRegistroVisible + rv;
          if (primero + rv - 1 >= NumRegistros) primero = ultimaPagina;
          return Pagina(primero, 1, 0);
        }
        RegistroActual = RegistroActual >= rv ? 1 : RegistroActual + 1;
        return UbicarCajaEdicion();
      default:
        return;
    }
  }
  if (shift == Mayus::Shift) {
    if (codigo == Tecla::Tab) {
      codigo = 0;
      Almacenar();
      ColumnaActual = SiguienteEditable(ColumnaActual - 1, -1);
      return UbicarCajaEdicion();
    }
    if (codigo == Tecla::Abajo || codigo == Tecla::Arriba) {
      // Read now, because codigo is cleared before the row moves.
      const bool abajo = codigo == Tecla::Abajo;
      codigo = 0;
      Almacenar();
      // MarcarRegistros reads the record from the file and writes it back whole, so the edits of
      // the page must be there first.
      if (!Grabar()) return;
      MarcarRegistros(1);
      RefrescarEditor(-1);
      if (abajo) RegistroActual = RegistroActual >= rv ? 1 : RegistroActual + 1;
      else RegistroActual = RegistroActual <= 1 ? rv : RegistroActual - 1;
      return UbicarCajaEdicion();
    }
    return;
  }
  if (shift == Mayus::Ctrl) {
    switch (codigo) {
      case Tecla::Enter:
      case Tecla::Igual:
        codigo = 0;
        // Row 1 has no row above it on the page. Elsewhere the text of the cell above replaces the
        // current one, and what was typed in the box is not stored; the row then moves on, so that
        // repeating the key carries the text down the column.
        if (RegistroActual < 2) return;
        GuardarCelda(TextoCelda(RegistroActual - 1, ColumnaActual), RegistroActual, ColumnaActual);
        RedibujarActual();
        RegistroActual = RegistroActual >= rv ? 1 : RegistroActual + 1;
        return UbicarCajaEdicion();
      case Tecla::Inicio:
        codigo = 0;
        Almacenar();
        RedibujarActual();
        if (!Grabar()) return;
        return Pagina(1, 1, PrimeraEditable());
      case Tecla::Fin:
        codigo = 0;
        Almacenar();
        RedibujarActual();
        if (!Grabar()) return;
        // The row is that of the last record: 25 records on 10 rows give a page from 16 and row
        // 10, 7 records a page from 1 and row 7.
        return Pagina(ultimaPagina, NumRegistros - ultimaPagina + 1, UltimaEditable());
      case Tecla::Insertar:
        return Comando(ComandoEditor::InsertarRegistros, true, true);
      default:
        return;
    }
  }
  if (shift != ctrlShift) return;
  switch (codigo) {
    case Tecla::Suprimir:
      codigo = 0;
      if (!Grabar()) return;
      if (!PermiteEliminar) {
        MsgBox(TextoSinDerechoMaestro(DerechoEliminar), Msg::Informacion);
        return;
      }
      return Comando(ComandoEditor::EliminarRegistros, false, false);
    case Tecla::Tab: return Comando(ComandoEditor::DialogoMarcar, false, true);
    case Tecla::Arriba: return Comando(ComandoEditor::MarcarHastaActual, false, false);
    case Tecla::Abajo: return Comando(ComandoEditor::MarcarDesdeActual, false, false);
    case 'R': return Comando(ComandoEditor::Recodificar, false, true);
    case 'F':
      if (ColumnaFactor > 0) return Comando(ComandoEditor::Multiplicar, false, true);
      return;
    case 'A': return Comando(ComandoEditor::CambiarMayusculas, false, true);
    case 'L':
      codigo = 0;
      return LlenarColumna();
    case 'C':
      codigo = 0;
      return CopiarRegistro();
    case 'X': return Comando(ComandoEditor::CortarRegistro, true, true);
    case 'V':
      codigo = 0;
      Almacenar();
      if (!Grabar()) return;
      // A copy is pasted only when it has this editor's record length and is not blank; one taken
      // from a file with another length is passed over without a message.
      if (const std::string& copia = RegistroCopiadoEditor().Registro;
          copia.size() == size_t(LargoRegistroActual) && !RecortarEspacios(copia).empty())
        Comando(ComandoEditor::PegarRegistro, false, false);
      return;
    case 'M': return Comando(ComandoEditor::MoverMarcados, true, true);
    case 'D': return Comando(ComandoEditor::DuplicarRegistros, true, true);
    case 'Z':
      codigo = 0;
      return RefrescarEditor(1);
    default:
      return;
  }
}

// ---- Card views ----

void ModeloEditor::TeclaEditorFicha(int& codigo, int shift) {
  // On a card RegistroActual is the record number itself, not a screen row, and the columns are
  // the card's fields.
  const bool creacion = ModoEditor == Vista::Creacion;
  const int ctrlShift = Mayus::Ctrl | Mayus::Shift;
  auto Mover = [&](auto&& paso) {
    Almacenar();
    RedibujarActual();
    paso();
    UbicarCajaEdicion();
    codigo = 0;
  };
  auto IrA = [&](int32_t registro, int columna) {
    // Keeps the record at 1 or more; the upper limit is left to the caller, since a new card sits
    // at NumRegistros + 1. The scroll bar is not moved in creation, where that record is not in
    // the file yet.
    RegistroActual = std::max<int32_t>(1, registro);
    if (columna > 0) ColumnaActual = columna;
    RefrescarEditor(-1);
    UbicarCajaEdicion();
    if (!creacion) FijarBarra(RegistroActual);
  };
  auto Anterior = [&] { ColumnaActual = SiguienteEditable(ColumnaActual - 1, -1); };
  auto Siguiente = [&] { ColumnaActual = SiguienteEditable(ColumnaActual + 1, 1); };

  // Alt+Down and Alt+Up turn the line page of a card that shows its lines a page at a time.
  if (shift == Mayus::Alt && (codigo == Tecla::Abajo || codigo == Tecla::Arriba) && PaginaRenglonesActiva()) {
    // codigo is cleared after the call because the direction is read from it. A refused page turn
    // uses up the key as well.
    CambiarPaginaRenglones(codigo == Tecla::Abajo ? 1 : 0);
    codigo = 0;
    return;
  }
  // The window sees the key before the built-in moves, with nothing stored or saved yet; an answer
  // of true ends it here.
  if (Ganchos.TeclaFicha && Ganchos.TeclaFicha(codigo, shift)) {
    codigo = 0;
    return;
  }
  const bool porOrden =
      (shift == 0 && (codigo == Tecla::Enter || codigo == Tecla::Arriba || codigo == Tecla::Abajo ||
                      codigo == Tecla::Tab || codigo == Tecla::Derecha || codigo == Tecla::Izquierda ||
                      codigo == Tecla::Inicio || codigo == Tecla::Fin)) ||
      (shift == Mayus::Shift && codigo == Tecla::Tab);
  if (porOrden && Ganchos.OrdenCampos) {
    // The window may set its own order of fields; an answer outside 1 to NumColumnas falls through
    // to the usual move.
    if (const int destino = Ganchos.OrdenCampos(codigo, shift, ColumnaActual);
        destino >= 1 && destino <= NumColumnas()) {
      const bool enter = codigo == Tecla::Enter;
      Mover([&] { ColumnaActual = destino; });
      if (enter) Caja.SeleccionarTodo = true;
      return;
    }
  }
  // Shift+Enter, Ctrl+Enter and Ctrl+"=" in the lines the card shows (a page of them, or
  // all): the same field of the next line, after the last line shown the first's;
  // Ctrl+Enter copies the line above's text there first. In the header they do nothing.
  if (CamposRenglon > 0 && PrimerCampoComponente <= NumColumnas() &&
      ((shift == Mayus::Shift && codigo == Tecla::Enter) ||
       (shift == Mayus::Ctrl && (codigo == Tecla::Enter || codigo == Tecla::Igual)))) {
    const bool copiar = shift == Mayus::Ctrl;
    codigo = 0;
    int primera = PrimerCampoComponente, ultima = NumColumnas();
    if (PaginaRenglonesActiva()) {
      RangoRenglonesVisibles();
      primera = PrimerCampoVisible;
      ultima = UltimoCampoVisible;
    }
    const int c = ColumnaActual;
    if (c < primera || c > ultima) return;
    if (copiar) {
      if (c - PrimerCampoComponente < CamposRenglon) return;  // line 1 has none above
      // The source may be the last line of the page before, which is not on show. The text in the
      // box is replaced without being stored.
      GuardarCelda(TextoCelda(RegistroActual, c - CamposRenglon), RegistroActual, c);
      RedibujarActual();
      if (Ganchos.DescripcionCampo) Ganchos.DescripcionCampo(c, true);
    } else {
      ConfirmarCeldaFicha();
    }
    // On a page of 10 lines of 5 fields at columns 61 to 110, column 108 gives 113, past the end;
    // less 50 that is 63, the same third field in the first line shown.
    ColumnaActual = c + CamposRenglon > ultima ? c + CamposRenglon - (ultima - primera + 1) : c + CamposRenglon;
    UbicarCajaEdicion();
    Caja.SeleccionarTodo = true;
    return;
  }
  if (shift == 0) {
    switch (codigo) {
      case Tecla::Tab:
        return Mover(Siguiente);
      case Tecla::Enter:
        Mover(Siguiente);
        Caja.SeleccionarTodo = true;
        return;
      case Tecla::Arriba:
        return Mover([&] {
          // With lines from column 11 and 5 fields each, column 18 goes up to 13, and 13 goes to
          // an editable header field, searched backwards from column 10.
          if (ColumnaActual < PrimerCampoComponente || CamposRenglon <= 0) return Anterior();
          if (ColumnaActual - CamposRenglon >= PrimerCampoComponente) ColumnaActual -= CamposRenglon;
          else ColumnaActual = SiguienteEditable(PrimerCampoComponente - 1, -1);
        });
      case Tecla::Abajo:
        return Mover([&] {
          if (ColumnaActual < PrimerCampoComponente || CamposRenglon <= 0) return Siguiente();
          if (ColumnaActual + CamposRenglon <= NumColumnas()) ColumnaActual += CamposRenglon;
          else ColumnaActual = PrimeraEditable();
        });
      case Tecla::RePag:
        if (creacion) return;
        codigo = 0;
        Almacenar();
        RedibujarActual();
        if (!Grabar()) return;
        return IrA(RegistroActual - 1, 0);
      case Tecla::AvPag: {
        Almacenar();
        RedibujarActual();
        if (creacion && !CambiosPendientes) {
          codigo = 0;
          return;
        }
        if (!Grabar()) {
          codigo = 0;
          return;
        }
        if (EditorDesdeInforme) {
          // The window that asked for the record closes itself on this key.
          CodigoPropuesto = std::string(RecortarEspacios(IndiceLeerCodigo(IndiceCodigosEditor, NumRegistros)));
          // codigo is left as it came, so that the window still receives the key.
          return;
        }
        codigo = 0;
        if (creacion) {
          // NumRegistros is read after the save, so the next blank card takes the place after the
          // records then in the file.
          IrA(NumRegistros + 1, PrimeraEditable());
          Caja.SeleccionarTodo = true;
          return;
        }
        return IrA(std::min<int32_t>(RegistroActual + 1, NumRegistros), 0);
      }
      default:
        return;
    }
  }
  if (shift == Mayus::Shift && codigo == Tecla::Tab) return Mover(Anterior);
  if (shift == Mayus::Ctrl) {
    if (creacion) return;
    if (codigo == Tecla::Inicio || codigo == Tecla::Fin) {
      const bool inicio = codigo == Tecla::Inicio;
      codigo = 0;
      Almacenar();
      RedibujarActual();
      if (!Grabar()) return;
      // FinEnPrimerCampo changes only where Ctrl+End lands: the last record opens at field 1
      // instead of its last editable field.
      return IrA(inicio ? 1 : NumRegistros, inicio ? PrimeraEditable() : FinEnPrimerCampo ? 1 : UltimaEditable());
    }
    if (codigo == Tecla::Insertar) {
      codigo = 0;
      Almacenar();
      if (!Grabar()) return;
      if (Ejecutar(ComandoEditor::InsertarRegistros, shift)) {
        AjustarBarraEditor();
        RefrescarEditor(1);
      }
    }
    return;
  }
  if (shift != ctrlShift) return;
  switch (codigo) {
    case Tecla::Suprimir:
      codigo = 0;
      if (!PermiteEliminar) MsgBox(TextoSinDerechoMaestro(DerechoEliminar), Msg::Informacion);
      else if (Ejecutar(ComandoEditor::EliminarRegistros, shift)) RefrescarEditor(-1);
      return UbicarCajaEdicion();
    case Tecla::Tab:
      // Only the cards that offer it mark from a card; the masters' cards have no such key.
      if (!MarcarEnFicha) return;
      // The marks are the file's: the card keeps what it shows (typed and not yet saved
      // too) and its record's mark as the file has it now.
      codigo = 0;
      // Stored directly, without Almacenar's call to CeldaGuardada and without saving the page, so
      // pending edits stay pending.
      GuardarCelda(ACp1252(Caja.Texto), RegistroActual, ColumnaActual);
      if (Ejecutar(ComandoEditor::DialogoMarcar, shift)) RefrescarEditor(0);
      return UbicarCajaEdicion();
    case 'D':
      codigo = 0;
      DuplicarEnFicha();
      return UbicarCajaEdicion();
    case 'Z':
      codigo = 0;
      return RefrescarEditor(1);
    default:
      return;
  }
}

// ---- Commands run by the keys ----

void ModeloEditor::MarcarRegistros(int operacion) {
  // Toggles the mark byte between 'M' and a blank in the record under the cursor; any other
  // operation number does nothing. An empty record, or BloqueoVigente answering false, leaves the
  // file as it was.
  if (operacion != 1) return;
  const int32_t n = RegistroEnCursor();
  std::string reg = LeerRegistroEditor(n);
  if (reg.empty()) return;
  if (!Ganchos.BloqueoVigente()) return;
  FijarByte(reg, PosicionMarca, LeerByte(reg, PosicionMarca) == 'M' ? ' ' : 'M');
  EscribirRegistroEditor(n, reg);
}

void ModeloEditor::CopiarRegistro() {
  if (Ejecutar(ComandoEditor::CopiarRegistro, 0)) return;
  // The qualified name picks the function of the namespace; unqualified, the lookup would stop at
  // this method.
  velmara::CopiarRegistro(ArchivoDeEditor(*this), RegistroEnCursor());
}

void ModeloEditor::LlenarColumna() {
  if (NumColumnas() == 0) return;
  const ColumnaEditor& col = Col(ColumnaActual);
  // A copy, so that the text named in the question is the one written, whatever storing the cell
  // does to the box. An empty text gets the question too but fills nothing.
  const QString texto = Caja.Texto;
  const int r = MsgBox(QStringLiteral("En realidad desea llenar las casillas \nvacías de la columna [") +
                           col.Titulo() + QStringLiteral("]\ncon el texto \"") + texto + QStringLiteral("\"?\n"),
                       Msg::AceptarCancelar | Msg::Pregunta, QStringLiteral("Llenar columna"));
  if (r != RespAceptar) return;
  Almacenar();
  if (!Grabar()) return;
  if (!texto.isEmpty()) {
    // Every cell or none, as the other record commands: the file is written with the
    // editor's handle closed, then taken back.
    const ArchivoComando a = ArchivoDeEditor(*this);
    CerrarArchivoEditor();
    // A result above zero means that cells were filled, and TrasCambioRegistros takes over;
    // otherwise the handle is just opened again.
    if (LlenarColumnaVacia(a, {col.InicioCampo, col.LargoCampo, col.Oculta, col.Bloqueada}, ACp1252(texto)) > 0)
      TrasCambioRegistros(*this);
    else
      AbrirArchivoEditor();
  }
  RefrescarEditor(1);
}

void ModeloEditor::DuplicarEnFicha() {
  // The copy below goes through the shared copied record, so what the user had copied before is
  // kept aside and put back at the end, whichever branch ran.
  const CopiaRegistro guardado = RegistroCopiadoEditor();
  if (ModoEditor == Vista::Ficha) {
    Almacenar();
    if (Grabar() && MsgBox(QStringLiteral("En realidad desea duplicar este registro?"), Msg::SiNo | Msg::Pregunta,
                           QStringLiteral("Duplicar Registro")) == RespSi) {
      CopiarRegistro();
      if (Ejecutar(ComandoEditor::PegarRegistro, 0)) {
        RegistroActual = std::min<int32_t>(RegistroActual + 1, NumRegistros);
        AjustarBarraEditor();
        FijarBarra(RegistroActual);
        RefrescarEditor(-1);
      }
    }
  } else if (ModoEditor == Vista::Creacion) {
    if (NumRegistros == 0) {
      if (Ganchos.Pitido) Ganchos.Pitido();
    } else if (MsgBox(QStringLiteral("En realidad desea duplicar el último registro?"), Msg::SiNo | Msg::Pregunta,
                      QStringLiteral("Duplicar Registro")) == RespSi) {
      // Loads the last record into the cells of the new card; from here on only the cells are
      // altered. With a code index, the column that starts at InicioCodigo gets the next code in
      // place of the copied one, and ColumnaSinCopia is left empty for the user to fill.
      CargarRenglones(NumRegistros);
      auto& fila = CeldasEditor[0];
      for (int c = 1; c <= NumColumnas(); ++c) {
        if (ConIndiceCodigos && Col(c).InicioCampo == InicioCodigo)
          fila[size_t(c - 1)] = IndiceSiguienteCodigo(IndiceCodigosEditor);
        if (c == ColumnaSinCopia) fila[size_t(c - 1)].clear();
      }
      fila.back().assign(1, ' ');
      // The copy is a new record: it is written when the user saves it.
      CambiosPendientes = true;
      // The argument 0, as after the marking dialog on a card, keeps the cells just filled, which
      // are not in the file.
      RefrescarEditor(0);
    }
  }
  RegistroCopiadoEditor() = guardado;
}

}  // namespace velmara
