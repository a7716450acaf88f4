// The print preview of a grid ("Presentación Preliminar"): one picture per page, laid
// out as the whole table, page by page or band by band; a click on a page leaves it out
// of the print (a yellow circle with a cross marks it) or takes it back, and "Im&primir"
// prints the pages still included.
#pragma once
#include <QDialog>
#include <QPixmap>
#include <functional>
#include <vector>

class QAction;
class QLabel;
class QScrollBar;
class QWidget;

namespace velmara {

class PaginaPreliminar;

// What printing from the preview says when every page is excluded.
inline const QString kTodasExcluidas =
    QStringLiteral("Todas las páginas están excluidas: no queda ninguna página para imprimir.");

class frmPreview : public QDialog {
 public:
  explicit frmPreview(QWidget* padre = nullptr);

  // Sizes the window to the screen and lays out one hidden picture per page.
  void DisponerPaginas();
  // Draws every page into its picture; avance(k, total) after each.
  void DibujarPaginas(const std::function<void(int, int)>& avance);
  // First activation (caption, scroll bar, visible pages), then shown modally.
  void Mostrar();
  // The same without showing (tests and Mostrar).
  void Activar();

  void MarcarPaginaExcluida(int pagina);
  void AlternarPagina(int pagina);
  void IncluirTodas();
  void ExcluirTodas();
  void ImprimirIncluidas();
  void Desplazar(int valor);  // the scroll bar's value changed

  int Modalidad() const { return modalidad_; }
  int PaginaVisible() const { return paginaVisible_; }
  bool PaginaMostrada(int pagina) const;
  PaginaPreliminar* Pagina(int pagina) const { return paginas_[size_t(pagina)]; }
  double EscalaVista() const { return escala_; }

  QScrollBar* VScroll1;
  QLabel* picTips;
  QLabel* Label1;
  QAction* mnuIncluir;
  QAction* mnuExcluir;
  QAction* mnuImprimir;
  QAction* mnuCerrar;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  int Paso() const;
  void MostrarPaginasDesde(int v);
  void Titulo();

  QWidget* area_;
  std::vector<PaginaPreliminar*> paginas_;  // element 0: the template
  int modalidad_ = 1;
  int paginaVisible_ = 1;
  bool activado_ = false;
  double escala_ = 1;
  QSize tamanoPagina_;
  QSize celda_;
  int margen_ = 20;
};

// One page picture: the drawn page and, above it, the mark of an excluded page.
class PaginaPreliminar : public QWidget {
 public:
  PaginaPreliminar(frmPreview* vista, int numero, QWidget* padre);
  QPixmap Imagen;
  bool Excluida = false;
  int Numero;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  frmPreview* vista_;
};

}  // namespace velmara
