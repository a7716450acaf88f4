// Message boxes, input boxes and every other question put to the user go through here,
// so that tests can script the answers and read what was shown. This is the service in
// Qt Core terms: the windows register the boxes that show it (platform/ventanas.h) at
// start-up, the tests the scripted user (GuionUsuario), and the engine only asks.
#pragma once
#include <QString>
#include <functional>
#include <vector>

namespace velmara {

// Style word: one button set, plus one icon, plus the default button; combine with |.
namespace Msg {
enum : int {
  Aceptar = 0, AceptarCancelar = 1, AbortarReintentarIgnorar = 2, SiNoCancelar = 3, SiNo = 4,
  ReintentarCancelar = 5,
  Critico = 16, Pregunta = 32, Exclamacion = 48, Informacion = 64,
  Boton2 = 256, Boton3 = 512,
};
}  // namespace Msg

// Answers.
enum Respuesta : int {
  RespAceptar = 1, RespCancelar = 2, RespAbortar = 3, RespReintentar = 4, RespIgnorar = 5,
  RespSi = 6, RespNo = 7,
};

// Shows a modal box and returns the button pressed. An empty title shows "VELMARA".
// Lines are joined with "\n". Esc gives Cancelar (or No in a Si/No box).
int MsgBox(const QString& texto, int estilo = Msg::Aceptar, const QString& titulo = QString());

// What an engine call has to tell the user. The engine shows nothing: it hands this back
// and the window that called it shows it (MostrarAviso), with the same text, icon and
// title. A call that returns one cannot be left unread: the compiler warns.
struct [[nodiscard]] Aviso {
  QString Texto;  // empty: nothing to tell
  int Estilo = Msg::Aceptar;
  QString Titulo{};
  bool Vacio() const { return Texto.isEmpty(); }
};
// For the windows: shows the notice as a box (nothing when it is empty) and returns the
// button pressed (0 when nothing was shown).
int MostrarAviso(const Aviso& aviso);

// Asks for one line of text; returns the text, empty when cancelled (*aceptado tells apart).
QString InputBox(const QString& pregunta, const QString& titulo = QString(),
                 const QString& inicial = QString(), bool* aceptado = nullptr);

// Who shows the boxes of MsgBox and InputBox when no script answers them. The title
// given is already filled in ("VELMARA" for an empty one).
class ServicioMensajes {
 public:
  virtual ~ServicioMensajes() = default;
  virtual int Caja(const QString& texto, int estilo, const QString& titulo) = 0;
  virtual QString Entrada(const QString& pregunta, const QString& titulo, const QString& inicial, bool* aceptado) = 0;
};
// The service in use (nullptr: none). Without one, and without a script, a box is
// written to the error output and answers its default button; an input box is cancelled.
void RegistrarServicioMensajes(ServicioMensajes* servicio);
ServicioMensajes* ServicioMensajesRegistrado();

// The buttons of a style word in display order, and its default button.
std::vector<int> BotonesEstilo(int estilo);
int BotonPorDefectoEstilo(int estilo);

// ---- The command that waits on an answer ----
//
// A command may wait minutes on a question, a chooser or a dialog, and what it was let do
// when it was given (the store where it was, the files its user's to write, the budget
// sound) may no longer hold once the user answers. So every answer is watched: the kernel
// registers who judges (kernel/puerta.h). After each question (a box of more than one
// button, an input box, a chooser, a dialog accepted) `Seguir` says whether the command
// may go on; when it may not, its user has been told and the answer becomes the one that
// gives up (Cancelar where the box has it, else No; an input or a choice cancelled; a
// dialog rejected). While `Callar` is true (a refused command running out) no box, input,
// chooser or dialog is shown: each takes that answer at once and is not recorded. `Callar` is
// told whether what is about to be shown asks something (a notice asks nothing).
struct VigilanteRespuestas {
  bool (*Seguir)() = nullptr;
  bool (*Callar)(bool pregunta) = nullptr;
  // Told of each box of one button shown, so that what was told is not told again.
  void (*Dicho)(const QString& texto) = nullptr;
};
void VigilarRespuestas(VigilanteRespuestas v);
// True when no judge is registered or it lets the command go on.
bool SeguirTrasRespuesta();
bool RespuestasCalladas(bool pregunta = true);
// The answer of a box of that style that gives up.
int RespuestaQueDesiste(int estilo);

// What a scripted run recorded of each question.
struct MensajeMostrado {
  QString texto;
  QString titulo;
  int estilo = 0;
  int respuesta = 0;
  QString clase;  // "MsgBox", "InputBox", or the dialog kind a service records
};

// Scripted mode for tests (the test support activates it for every test): no window is
// shown, whatever service is registered; each question takes the next queued answer,
// or the default button (empty text) when the queue is empty.
//
// Strict mode (every test runs in it): a box with one button is a notice, recorded and
// never given a queued answer; every other box, input box or chooser is a question. A
// question with no queued answer, an answer queued for another question (its expected
// text not in the question, or a button the box does not have) and answers left unused
// at the end are failures, told with the question's text to the failure hook (the test
// support turns them into test failures). The question then gets the default answer.
class GuionUsuario {
 public:
  static void Activar();
  static void Desactivar();
  static bool Activo();
  static void Limpiar();  // queue and record (strict: answers still queued are reported first)
  static void OlvidarMostrados();  // the record only: the answers queued stay

  static void Estricto(bool estricto);
  static bool EsEstricto();
  // Outside strict mode, a box asked with nothing queued takes "Sí" (or "Aceptar") where it
  // has it, instead of its default button: the user who goes on with everything.
  static void SiATodo(bool si);
  using AvisoFallo = void (*)(const QString& descripcion);
  static void FijarAvisoFallo(AvisoFallo aviso);
  // Reports the answers still queued as failures (strict mode) and drops them.
  static void ComprobarRespuestasUsadas();

  // `esperado`, when given, is a fragment of the question the answer is meant for.
  static void Responder(int respuesta, const QString& esperado = QString());
  static void ResponderTexto(const QString& texto, bool aceptado = true, const QString& esperado = QString());

  static const std::vector<MensajeMostrado>& Mostrados();
  static QString UltimoTexto();
  static bool SeMostro(const QString& fragmento);  // any recorded text containing it

  // For platform services that ask the user something other than a box (file and
  // folder choosers, font and colour pickers): records the question and returns the
  // next scripted answer. Returns false when the queue held no answer for it.
  static bool TomarRespuesta(const QString& clase, const QString& texto, int* codigo, QString* textoRespuesta,
                             bool* aceptado);
  // Called as each question is put (a box of more than one button, an input box, a
  // chooser, a dialog), before its answer is taken: a test puts a fault in place there,
  // as another user would while the question waits.
  using AlPreguntar = std::function<void(const QString& clase, const QString& texto)>;
  static void FijarAlPreguntar(AlPreguntar f);
  static void Preguntando(const QString& clase, const QString& texto);
};

}  // namespace velmara
