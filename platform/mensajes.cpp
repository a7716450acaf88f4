/*
 * Shows message and input boxes through a registered service, or answers them from a script when
 * one is active. MsgBox and InputBox first ask the watcher whether to stay silent, then get an
 * answer from the script, the service or a fallback, and finally ask the watcher whether the
 * command may go on; a refusal turns the answer into the one that backs out. The script keeps a
 * queue of answers, taken in order, and a record of what was asked. All of this state is
 * process-wide, so it carries over from one use to the next until it is reset.
 */
#include "platform/mensajes.h"

#include <QStringList>
#include <QtGlobal>
#include <algorithm>
#include <deque>

namespace velmara {
namespace {

struct RespuestaGuion {
  int codigo = 0;
  QString texto;
  bool aceptado = true;
  QString esperado;  // fragment of the question it is meant for; empty: any
};

struct EstadoGuion {
  bool activo = false;
  bool estricto = false;
  bool siATodo = false;
  GuionUsuario::AvisoFallo aviso = nullptr;
  std::deque<RespuestaGuion> cola;
  std::vector<MensajeMostrado> mostrados;
};

EstadoGuion& Guion() {
  static EstadoGuion g;
  return g;
}

void FalloGuion(const QString& descripcion) {
  if (Guion().aviso)
    Guion().aviso(descripcion);
  else
    qWarning("%s", qUtf8Printable(descripcion));
}

// The queued answer for a question. Strict mode reports a question nobody expected and
// an answer that was meant for another one (its expected text, or a button the question
// does not have); the question then gets its default answer (false).
bool TomarDeLaCola(const QString& clase, const QString& texto, const std::vector<int>& validas,
                   RespuestaGuion* r) {
  // An answer leaves the queue before it is checked, so one that fails a strict check is used up
  // and the next question meets the answer after it. Outside strict mode neither the expected text
  // nor the button is compared.
  auto& g = Guion();
  if (g.cola.empty()) {
    if (g.estricto) FalloGuion(QStringLiteral("Unexpected question (%1): %2").arg(clase, texto));
    return false;
  }
  RespuestaGuion x = g.cola.front();
  g.cola.pop_front();
  if (g.estricto) {
    if (!x.esperado.isEmpty() && !texto.contains(x.esperado)) {
      FalloGuion(QStringLiteral("The answer queued for \"%1\" met another question (%2): %3")
                     .arg(x.esperado, clase, texto));
      return false;
    }
    // An empty list of valid buttons accepts any code; TomarRespuesta relies on this because its
    // callers define their own codes.
    if (!validas.empty() && std::find(validas.begin(), validas.end(), x.codigo) == validas.end()) {
      FalloGuion(QStringLiteral("Answer %1 is not a button of the question (%2): %3")
                     .arg(x.codigo)
                     .arg(clase, texto));
      return false;
    }
  }
  *r = x;
  return true;
}

ServicioMensajes*& Servicio() {
  static ServicioMensajes* s = nullptr;
  return s;
}

QString Titulo(const QString& t) { return t.isEmpty() ? QStringLiteral("VELMARA") : t; }

}  // namespace

std::vector<int> BotonesEstilo(int estilo) {
  // The low three bits choose the button group and the other bits are ignored here. A value that
  // names no listed group gets the single Aceptar button.
  switch (estilo & 7) {
    case Msg::AceptarCancelar: return {RespAceptar, RespCancelar};
    case Msg::AbortarReintentarIgnorar: return {RespAbortar, RespReintentar, RespIgnorar};
    case Msg::SiNoCancelar: return {RespSi, RespNo, RespCancelar};
    case Msg::SiNo: return {RespSi, RespNo};
    case Msg::ReintentarCancelar: return {RespReintentar, RespCancelar};
    default: return {RespAceptar};
  }
}

int BotonPorDefectoEstilo(int estilo) {
  auto b = BotonesEstilo(estilo);
  // Boton3 is tested first, so it wins when both bits are set. The index is then held within the
  // group: SiNo with Boton3 asks for index 2, gets 1, and the default is RespNo.
  size_t i = (estilo & Msg::Boton3) ? 2 : (estilo & Msg::Boton2) ? 1 : 0;
  return b[std::min(i, b.size() - 1)];
}

// The pointer is stored without taking ownership, so the service must outlive its registration.
// Registering null sends later boxes to the log and their default answers.
void RegistrarServicioMensajes(ServicioMensajes* servicio) { Servicio() = servicio; }
ServicioMensajes* ServicioMensajesRegistrado() { return Servicio(); }

namespace {
VigilanteRespuestas& Vigilante() {
  static VigilanteRespuestas v;
  return v;
}

int Caja(const QString& texto, int estilo, const QString& titulo) {
  auto& g = Guion();
  if (g.activo) {
    int r = BotonPorDefectoEstilo(estilo);
    const std::vector<int> botones = BotonesEstilo(estilo);
    // The hook runs before the queue is read, so it can still queue the answer to this very
    // question.
    if (botones.size() > 1) GuionUsuario::Preguntando(QStringLiteral("MsgBox"), texto);
    // In strict mode a one-button box is a notice: it takes no queued answer.
    RespuestaGuion x;
    // A queued answer comes first, then the yes-to-all setting, then the default button.
    // Yes-to-all picks RespSi or else RespAceptar; a box with neither, such as
    // AbortarReintentarIgnorar, keeps its default.
    if ((botones.size() > 1 || !g.estricto) && TomarDeLaCola(QStringLiteral("MsgBox"), texto, botones, &x))
      r = x.codigo;
    else if (g.siATodo && !g.estricto && botones.size() > 1)
      for (int si : {int(RespSi), int(RespAceptar)})
        if (std::find(botones.begin(), botones.end(), si) != botones.end()) {
          r = si;
          break;
        }
    // Records the script's answer, which MsgBox may still replace when the watcher stops the
    // command.
    g.mostrados.push_back({texto, Titulo(titulo), estilo, r, QStringLiteral("MsgBox")});
    return r;
  }
  if (ServicioMensajes* s = Servicio()) return s->Caja(texto, estilo, Titulo(titulo));
  // No window to show it in (a run without windows): the text is not lost.
  qWarning("%s: %s", qUtf8Printable(Titulo(titulo)), qUtf8Printable(texto));
  return BotonPorDefectoEstilo(estilo);
}
}  // namespace

void VigilarRespuestas(VigilanteRespuestas v) { Vigilante() = v; }
// A missing callback never holds anything back: without Seguir the command goes on, and without
// Callar boxes are shown.
bool SeguirTrasRespuesta() { return !Vigilante().Seguir || Vigilante().Seguir(); }
bool RespuestasCalladas(bool pregunta) { return Vigilante().Callar && Vigilante().Callar(pregunta); }

// Picks the button that commits to least, in the order Cancelar, No, Abortar. SiNoCancelar gives
// RespCancelar and SiNo gives RespNo; just the one-button box falls through to its sole button.
int RespuestaQueDesiste(int estilo) {
  const std::vector<int> b = BotonesEstilo(estilo);
  if (std::find(b.begin(), b.end(), int(RespCancelar)) != b.end()) return RespCancelar;
  if (std::find(b.begin(), b.end(), int(RespNo)) != b.end()) return RespNo;
  if (std::find(b.begin(), b.end(), int(RespAbortar)) != b.end()) return RespAbortar;
  return b.front();
}

int MsgBox(const QString& texto, int estilo, const QString& titulo) {
  // A silenced box is neither shown nor recorded, takes no queued answer and does not reach Dicho.
  if (RespuestasCalladas(BotonesEstilo(estilo).size() > 1)) return RespuestaQueDesiste(estilo);
  const int r = Caja(texto, estilo, titulo);
  // Dicho hears of one-button notices, after they have been answered; questions go to the Seguir
  // check instead.
  if (BotonesEstilo(estilo).size() == 1 && Vigilante().Dicho) Vigilante().Dicho(texto);
  // A question's answer: the command goes on only while what it was let do still holds.
  if (BotonesEstilo(estilo).size() > 1 && !SeguirTrasRespuesta())
    return RespuestaQueDesiste(estilo);
  return r;
}

int MostrarAviso(const Aviso& aviso) { return aviso.Vacio() ? 0 : MsgBox(aviso.Texto, aviso.Estilo, aviso.Titulo); }

namespace {
QString Entrada(const QString& pregunta, const QString& titulo, const QString& inicial, bool* aceptado) {
  auto& g = Guion();
  if (g.activo) {
    GuionUsuario::Preguntando(QStringLiteral("InputBox"), pregunta);
    // Starts as a refusal, so an input box with no usable queued answer counts as cancelled.
    RespuestaGuion r{0, QString(), false, QString()};
    RespuestaGuion x;
    if (g.cola.empty() && g.siATodo && !g.estricto) r = {RespAceptar, inicial, true, QString()};  // "Aceptar" to what it shows
    else if (TomarDeLaCola(QStringLiteral("InputBox"), pregunta, {RespAceptar, RespCancelar}, &x)) r = x;
    g.mostrados.push_back({pregunta, Titulo(titulo), 0, r.aceptado ? RespAceptar : RespCancelar,
                           QStringLiteral("InputBox")});
    if (aceptado) *aceptado = r.aceptado;
    return r.aceptado ? r.texto : QString();
  }
  if (ServicioMensajes* s = Servicio()) {
    bool ok = false;
    const QString t = s->Entrada(pregunta, Titulo(titulo), inicial, &ok);
    if (aceptado) *aceptado = ok;
    return ok ? t : QString();
  }
  // With no script and no service there is nobody to type, so the input is refused rather than
  // given the initial text.
  if (aceptado) *aceptado = false;
  return {};
}
}  // namespace

QString InputBox(const QString& pregunta, const QString& titulo, const QString& inicial, bool* aceptado) {
  // The verdict is kept locally because aceptado may be null and the watcher can still overturn
  // it. Callers need aceptado to tell an accepted empty text from a cancel, since both return an
  // empty string.
  bool ok = false;
  QString t;
  if (!RespuestasCalladas()) t = Entrada(pregunta, titulo, inicial, &ok);
  if (ok && !SeguirTrasRespuesta()) ok = false;
  if (aceptado) *aceptado = ok;
  return ok ? t : QString();
}

void GuionUsuario::Activar() { Guion().activo = true; }
// Just the switch changes: queued answers, the record and the modes stay for the next Activar.
void GuionUsuario::Desactivar() { Guion().activo = false; }
bool GuionUsuario::Activo() { return Guion().activo; }
void GuionUsuario::Limpiar() {
  ComprobarRespuestasUsadas();  // answers dropped unused would hide a question never asked
  Guion().mostrados.clear();
}
void GuionUsuario::OlvidarMostrados() { Guion().mostrados.clear(); }
void GuionUsuario::Estricto(bool estricto) { Guion().estricto = estricto; }
void GuionUsuario::SiATodo(bool si) { Guion().siATodo = si; }
bool GuionUsuario::EsEstricto() { return Guion().estricto; }
void GuionUsuario::FijarAvisoFallo(AvisoFallo aviso) { Guion().aviso = aviso; }
// Reports leftovers in strict mode alone, but empties the queue in either mode, so a second call
// finds nothing to report.
void GuionUsuario::ComprobarRespuestasUsadas() {
  auto& g = Guion();
  if (g.estricto && !g.cola.empty()) {
    QStringList l;
    for (const auto& r : g.cola)
      l << (r.esperado.isEmpty() ? QString::number(r.codigo) : QStringLiteral("%1 for \"%2\"").arg(r.codigo).arg(r.esperado));
    FalloGuion(QStringLiteral("Answers queued for questions never asked: ") + l.join(QStringLiteral(", ")));
  }
  g.cola.clear();
}
void GuionUsuario::Responder(int respuesta, const QString& esperado) {
  Guion().cola.push_back({respuesta, QString(), true, esperado});
}
void GuionUsuario::ResponderTexto(const QString& texto, bool aceptado, const QString& esperado) {
  // An input box goes by aceptado, not by the code; the code is set to agree with it, so it passes
  // the strict button check and is recorded consistently.
  Guion().cola.push_back({aceptado ? RespAceptar : RespCancelar, texto, aceptado, esperado});
}
// The reference is to the live record: another scripted message or a clear can invalidate its
// elements, so copy what must last.
const std::vector<MensajeMostrado>& GuionUsuario::Mostrados() { return Guion().mostrados; }
QString GuionUsuario::UltimoTexto() {
  return Guion().mostrados.empty() ? QString() : Guion().mostrados.back().texto;
}
bool GuionUsuario::SeMostro(const QString& fragmento) {
  for (auto& m : Guion().mostrados)
    if (m.texto.contains(fragmento)) return true;
  return false;
}

namespace {
GuionUsuario::AlPreguntar& AlPreguntarGuion() {
  static GuionUsuario::AlPreguntar f;
  return f;
}
}  // namespace

void GuionUsuario::FijarAlPreguntar(AlPreguntar f) { AlPreguntarGuion() = std::move(f); }
void GuionUsuario::Preguntando(const QString& clase, const QString& texto) {
  // A copy: the test may set another while it runs.
  if (AlPreguntar f = AlPreguntarGuion()) f(clase, texto);
}

// Serves choosers and dialogs that have their own kind of question. The result tells whether a
// queued answer was taken, not whether it was accepted: it stays true when the watcher then turns
// the answer into a cancel. Yes-to-all is not consulted, so an empty queue means a cancel. Each
// output pointer may be null.
bool GuionUsuario::TomarRespuesta(const QString& clase, const QString& texto, int* codigo, QString* textoRespuesta,
                                  bool* aceptado) {
  auto& g = Guion();
  RespuestaGuion r{RespCancelar, QString(), false, QString()};
  // As the real chooser or dialog: nothing asked for a command refused, and an answer
  // after which the command may not go on is a cancel.
  if (RespuestasCalladas()) {
    if (codigo) *codigo = r.codigo;
    if (textoRespuesta) textoRespuesta->clear();
    if (aceptado) *aceptado = false;
    return false;
  }
  Preguntando(clase, texto);
  RespuestaGuion x;
  const bool hubo = TomarDeLaCola(clase, texto, {}, &x);
  if (hubo) r = x;
  // Recorded before the watcher is asked, so the record keeps the queued code even if the caller
  // receives a cancel.
  g.mostrados.push_back({texto, QString(), 0, r.codigo, clase});
  if (!SeguirTrasRespuesta()) r = {RespCancelar, QString(), false, QString()};
  if (codigo) *codigo = r.codigo;
  if (textoRespuesta) *textoRespuesta = r.texto;
  if (aceptado) *aceptado = r.aceptado;
  return hubo;
}

}  // namespace velmara
