// The shared commands of the master windows and the insumo window's own, on a store in a
// temporary folder: default order, code changes carried into the documents, Comandos
// Varios by view, the pick lists and the database re-pointing, the purge of repeated
// insumos, the unit list fed by the saves, the watched balances and the operator's
// rights to create and modify.
#include <QDir>
#include <QFile>

#include <map>
#include <optional>

#include "documents/registros_documento.h"
#include "platform/nombres_archivo.h"
#include "kernel/pila_retorno.h"
#include "editor/modelo_ventana.h"
#include "editor/teclas_editor.h"
#include "kernel/almacen.h"
#include "kernel/avance.h"
#include "kernel/configuracion.h"
#include "kernel/estado_ventanas.h"
#include "kernel/ventanas_datos.h"
#include "masters/listas_maestros.h"
#include "platform/mensajes.h"
#include "reporting/listado_personalizado.h"
#include "tests/masters/ventana_prueba.h"

namespace velmara::prueba {
namespace {

class ComandosMaestros : public VentanaInsumosPrueba {
 protected:
  void SetUp() override {
    VentanaInsumosPrueba::SetUp();
    ReiniciarBaseDatosListas();
    ReiniciarPosicionesListas();
  }
  void TearDown() override {
    ReiniciarBaseDatosListas();
    ReiniciarPosicionesListas();
    VentanaInsumosPrueba::TearDown();
  }
  static std::string Orden(const std::string& reg) {
    return std::string(LeerCampo(reg, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::OrdenPredeterminado)));
  }
  std::string Documento(int linea) const {
    std::string r;
    EXPECT_TRUE(LeerRegistro(RutasAlmacen().RutaSolicitudes, RegDocumento::Largo, 1, &r));
    return std::string(RecortarEspacios(LeerRenglonDocumento(r, linea).Insumo));
  }
};

TEST_F(ComandosMaestros, FijarNumeraSinTocarElByteDeUsoYAplicarOrdena) {
  std::vector<std::string> regs{InsumoVentana("C", "TERCERO"), InsumoVentana("A", "PRIMERO"),
                                InsumoVentana("B", "SEGUNDO")};
  FijarByte(regs[1], RegInsumo::PosMarcaEnUso, 'M');
  EscribirInsumos(regs);
  EstadoVentanas()[VentanaInsumos] = {Vista::Tabla, 1, 1, 1, 0};
  auto v = Abrir();
  ServiciosVentanasEditor().PedirOrdenPredeterminado = [] { return 1; };
  v->AplicarOrdenPredeterminado();
  EXPECT_EQ(Orden(Registro(Isu(), 400, 1)), "000000001");
  EXPECT_EQ(Orden(Registro(Isu(), 400, 2)), "000000002");
  EXPECT_EQ(Orden(Registro(Isu(), 400, 3)), "000000003");
  EXPECT_EQ(Registro(Isu(), 400, 2)[RegInsumo::PosMarcaEnUso - 1], 'M');
  EXPECT_FALSE(Editor().ArchivoModificado);  // "Fijar" changes no code and draws nothing

  // The user's order: B first, then C; A never numbered goes before them.
  std::vector<std::string> ahora{Registro(Isu(), 400, 1), Registro(Isu(), 400, 2), Registro(Isu(), 400, 3)};
  FijarCampo(ahora[0], Diseno(TipoRegistro::Insumo).Campo(RegInsumo::OrdenPredeterminado), "000000002");
  FijarCampo(ahora[1], Diseno(TipoRegistro::Insumo).Campo(RegInsumo::OrdenPredeterminado), "");
  FijarCampo(ahora[2], Diseno(TipoRegistro::Insumo).Campo(RegInsumo::OrdenPredeterminado), "000000001");
  v->CerrarArchivo();
  EscribirBytes(Isu(), ahora[0] + ahora[1] + ahora[2]);
  v->AbrirArchivo();
  ServiciosVentanasEditor().PedirOrdenPredeterminado = [] { return 2; };
  v->AplicarOrdenPredeterminado();
  EXPECT_EQ(Insumo(1, RegInsumo::Codigo), "A");
  EXPECT_EQ(Insumo(2, RegInsumo::Codigo), "B");
  EXPECT_EQ(Insumo(3, RegInsumo::Codigo), "C");
  EXPECT_EQ(IndiceBuscarCodigo(Editor().IndiceCodigosEditor, "C"), 3);
  EXPECT_TRUE(Editor().ArchivoModificado);
  EXPECT_EQ(Editor().CeldasEditor[0][0], "A");
  // Cancelled: nothing happens.
  const std::string antes = LeerBytes(Isu());
  ServiciosVentanasEditor().PedirOrdenPredeterminado = [] { return 0; };
  v->AplicarOrdenPredeterminado();
  EXPECT_EQ(LeerBytes(Isu()), antes);
  ASSERT_TRUE(v->Descargar());
}

TEST_F(ComandosMaestros, CambioDeCodigoPreguntaYRecodificaLosDocumentos) {
  LlenarInsumos(3);
  Agregar(RutasAlmacen().RutaSolicitudes, RegDocumento::Largo,
          NuevoDocumento("S1", "20240105", {{"I0002", "5", "10", "", ""}, {"I0003", "1", "10", "", ""}}));
  EstadoVentanas()[VentanaInsumos] = {Vista::Tabla, 1, 2, 1, 0};
  // No: nothing is written, the rows are read again from the file.
  {
    auto v = Abrir();
    const std::string isu = LeerBytes(Isu()), sol = LeerBytes(RutasAlmacen().RutaSolicitudes);
    Escribir(1, "X0002");
    GuionUsuario::Responder(RespNo, QStringLiteral("Ha modificado códigos de Insumos"));
    EXPECT_FALSE(Editor().GrabarEditor(true));
    EXPECT_EQ(LeerBytes(Isu()), isu);
    EXPECT_EQ(LeerBytes(RutasAlmacen().RutaSolicitudes), sol);
    const MensajeMostrado& m = GuionUsuario::Mostrados().back();
    EXPECT_EQ(m.titulo, QStringLiteral("Cambio de Códigos"));
    EXPECT_TRUE(m.texto.contains(QStringLiteral("Documentos actualizando los Insumos afectados.")));
    EXPECT_EQ(m.estilo, Msg::SiNo | Msg::Pregunta);
    EXPECT_EQ(Editor().CeldasEditor[1][0], "I0002");
    ASSERT_TRUE(v->Descargar());
  }
  // Yes: the documents follow, then the insumo takes its new code.
  {
    auto v = Abrir();
    Escribir(1, "X0002");
    GuionUsuario::Responder(RespSi, QStringLiteral("Ha modificado códigos de Insumos"));
    EXPECT_TRUE(Editor().GrabarEditor(true));
    EXPECT_EQ(Insumo(2, RegInsumo::Codigo), "X0002");
    EXPECT_EQ(Documento(1), "X0002");
    EXPECT_EQ(Documento(2), "I0003");
    ASSERT_TRUE(v->Descargar());
  }
}

TEST_F(ComandosMaestros, ComandosVariosOcultosPorVista) {
  LlenarInsumos(3);
  EstadoVentanas()[VentanaInsumos] = {Vista::Tabla, 1, 1, 1, 0};
  auto v = Abrir();
  std::vector<bool> ocultos;
  QStringList textos;
  ServiciosVentanasEditor().PedirComandoVarios = [&](const QStringList& t, const std::vector<bool>& o) {
    textos = t;
    ocultos = o;
    return 0;
  };
  auto Visibles = [&] {
    std::string s;
    for (bool o : ocultos) s += o ? '0' : '1';
    return s;
  };
  int codigo = Tecla::Enter;
  v->TeclaCaja(codigo, Mayus::Alt);
  EXPECT_EQ(codigo, 0);
  ASSERT_EQ(textos.size(), 11);
  EXPECT_EQ(textos[0], QStringLiteral("Duplicar [Ctrl+May+D]"));
  EXPECT_EQ(textos[8], QStringLiteral("Transformar Insumo [Ctrl+May+T]"));
  EXPECT_EQ(textos[9], QStringLiteral("Orden Predeterminado "));
  EXPECT_EQ(Visibles(), "11111110111");
  ASSERT_TRUE(v->CambiarVista(Vista::Ficha));
  v->MenuVarios();
  EXPECT_EQ(Visibles(), "10000001101");
  ASSERT_TRUE(v->CambiarVista(Vista::Creacion));
  v->MenuVarios();
  EXPECT_EQ(Visibles(), "10000000001");
  // "Volver al Documento" with an empty stack closes the window.
  ASSERT_TRUE(v->CambiarVista(Vista::Ficha));
  int cerrada = 0;
  v->Cerrar = [&] { ++cerrada; };
  v->EjecutarVarios(8);
  EXPECT_EQ(cerrada, 1);
  ASSERT_TRUE(v->Descargar());
}

TEST_F(ComandosMaestros, UnaListaEscribeLaCeldaYLaDeBaseDeDatosReapunta) {
  LlenarInsumos(2);
  Config().BaseDatos = Datos() + QStringLiteral("BD");
  EstadoVentanas()[VentanaInsumos] = {Vista::Tabla, 1, 2, 3, 0};
  auto v = Abrir();
  ParametrosVentana visto;
  QString respuesta;
  QString rutaElegida;
  ServiciosVentanasEditor().MostrarLista = [&](const ParametrosVentana& p) {
    visto = p;
    if (p.EtiquetaRetornoVentana && !respuesta.isEmpty()) {
      p.EtiquetaRetornoVentana(QString());
      p.EtiquetaRetornoVentana(respuesta);
    }
    ResultadoVentana r;
    r.PrimerRegistroVentana = 4;
    r.RenglonActualVentana = 2;
    r.RutaVentana = rutaElegida.isEmpty() ? p.RutaVentana : rutaElegida;
    return r;
  };
  // The units list: the picked unit in the cell of the current row.
  respuesta = QStringLiteral("GLN");
  Editor().ColumnaActual = 3;
  int codigo = Tecla::Tab;
  v->TeclaCaja(codigo, Mayus::Ctrl);
  EXPECT_EQ(visto.RutaVentana, RutasAlmacen().RutaUnidadesInsumos);
  EXPECT_EQ(visto.TituloVentana, QStringLiteral(" Unidades del Usuario "));
  EXPECT_EQ(visto.NumeroVentana, 43);
  EXPECT_EQ(visto.CerrarAlElegir, -1);
  EXPECT_EQ(Editor().CeldasEditor[1][2], "GLN");
  EXPECT_TRUE(Editor().CambiosPendientes);
  EXPECT_EQ(PosicionesListasVentanas().Unidades.Primero, 4);
  // A column without a list: nothing opens.
  visto = {};
  Editor().ColumnaActual = 2;
  v->AbrirListaColumna();
  EXPECT_TRUE(visto.RutaVentana.isEmpty());
  // The groups list opens where the last one was left.
  PosicionesListasVentanas().Grupos = {3, 2};
  Editor().ColumnaActual = 4;
  respuesta = QStringLiteral("EQU");
  v->AbrirListaColumna();
  EXPECT_EQ(visto.RutaVentana, RutaGrupos());
  EXPECT_EQ(visto.PrimerRegistroVentana, 3);
  EXPECT_EQ(Editor().CeldasEditor[1][3], "EQU");
  ASSERT_TRUE(Editor().GrabarEditor(true));

  // The database list: stays open, explores, and afterwards the seven paths follow the
  // file shown last (its case kept).
  respuesta.clear();
  rutaElegida = Datos() + QStringLiteral("Otra/Base.ISU");
  Editor().ColumnaActual = 1;
  v->AbrirListaColumna();
  EXPECT_EQ(visto.RutaVentana, Config().BaseDatos + QStringLiteral(".ISU"));
  EXPECT_EQ(visto.CerrarAlElegir, 0);
  EXPECT_EQ(visto.PermitirExplorar, -1);
  EXPECT_EQ(visto.FiltroExplorarVentana, QStringLiteral("Insumos (*.ISU)|*.ISU"));
  EXPECT_FALSE(v->ModoTraerBD);
  const QString base = Datos() + QStringLiteral("Otra/Base.");
  EXPECT_EQ(RutaBaseDatosLista(MaestroBaseDatos::Insumos), base + QStringLiteral("ISU"));
  EXPECT_EQ(RutaBaseDatosLista(MaestroBaseDatos::Empleados), base + QStringLiteral("EMP"));
  EXPECT_EQ(RutaBaseDatosLista(MaestroBaseDatos::Proveedores), base + QStringLiteral("PRO"));
  EXPECT_EQ(RutaBaseDatosLista(MaestroBaseDatos::Centros), base + QStringLiteral("CEN"));
  EXPECT_EQ(RutaBaseDatosLista(MaestroBaseDatos::CuentasEntrada), base + QStringLiteral("CE"));
  EXPECT_EQ(RutaBaseDatosLista(MaestroBaseDatos::CuentasSalida), base + QStringLiteral("CS"));
  EXPECT_EQ(RutaBaseDatosLista(MaestroBaseDatos::Cotizaciones), base + QStringLiteral("COT"));
  EXPECT_EQ(Config().BaseDatos, Datos() + QStringLiteral("BD"));

  // A code picked there is brought into the store.
  QDir().mkpath(Datos() + QStringLiteral("Otra"));
  EscribirBytes(base + QStringLiteral("ISU"), InsumoVentana("BD7", "TRAIDO DE LA BASE", "KG", "OTR"));
  rutaElegida.clear();
  respuesta = QStringLiteral("BD7");
  v->AbrirListaColumna();
  EXPECT_EQ(v->CodigoTraido, QStringLiteral("BD7"));
  EXPECT_EQ(Insumo(3, RegInsumo::Codigo), "BD7");
  EXPECT_EQ(Insumo(3, RegInsumo::Descripcion), "TRAIDO DE LA BASE");
  ASSERT_TRUE(v->Descargar());
}

TEST_F(ComandosMaestros, VinculoSinPresupuestoAvisa) {
  LlenarInsumos(1);
  EstadoVentanas()[VentanaInsumos] = {Vista::Ficha, 1, 1, 6, 0};
  auto v = Abrir();
  int listas = 0;
  ServiciosVentanasEditor().MostrarLista = [&](const ParametrosVentana&) {
    ++listas;
    return ResultadoVentana{};
  };
  Editor().ColumnaActual = 6;
  v->AbrirListaColumna();
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("No ha elegido el Presupuesto Asociado."));
  CabeceraAlmacen().PresupuestoAsociado = Datos() + QStringLiteral("PRESUP");
  v->AbrirListaColumna();
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("El Presupuesto Asociado no se encontró."));
  EXPECT_EQ(listas, 0);
  EscribirBytes(Datos() + QStringLiteral("PRESUP.REC"), std::string(255, ' '));
  v->AbrirListaColumna();
  EXPECT_EQ(listas, 1);
  ASSERT_TRUE(v->Descargar());
}

TEST_F(ComandosMaestros, PurgaDeVecinosRepetidos) {
  EscribirInsumos({InsumoVentana("A", "CEMENTO", "BTO"), InsumoVentana("B", "CEMENTO", "BTO"),
                   InsumoVentana("C", "CEMENTO", "BTO"), InsumoVentana("D", "ARENA", "M3"),
                   InsumoVentana("E", "ARENA", "KG"), InsumoVentana("F", "CEMENTO", "BTO")});
  Agregar(RutasAlmacen().RutaSolicitudes, RegDocumento::Largo,
          NuevoDocumento("S1", "20240105",
                         {{"A", "1", "1", "", ""}, {"B", "1", "1", "", ""}, {"D", "1", "1", "", ""}, {"F", "1", "1", "", ""}}));
  EstadoVentanas()[VentanaInsumos] = {Vista::Tabla, 1, 1, 1, 0};
  // An operator who may not delete is refused and nothing changes (he works in the window:
  // its area's "Acceso general" is his).
  Permisos().NivelAcceso = -1;
  Permisos().MatrizPermisos[AreaInsumos][DerechoAccesoGeneral] = -1;
  Permisos().MatrizPermisos[AreaInsumos][DerechoEliminar] = 0;
  for (int d : {DerechoVerPrecios, DerechoModificarPrecios}) Permisos().MatrizPermisos[AreaInsumos][d] = -1;
  {
    auto v = Abrir();
    const std::string isu = LeerBytes(Isu()), sol = LeerBytes(RutasAlmacen().RutaSolicitudes);
    int codigo = 'W';
    v->TeclaVentana(codigo, Mayus::Ctrl | Mayus::Shift);
    EXPECT_EQ(codigo, 0);
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Su nivel de acceso no le permite eliminar registros")));
    EXPECT_EQ(LeerBytes(Isu()), isu);
    EXPECT_EQ(LeerBytes(RutasAlmacen().RutaSolicitudes), sol);
    ASSERT_TRUE(v->Descargar());
  }
  Permisos().MatrizPermisos[AreaInsumos][DerechoEliminar] = -1;
  auto v = Abrir();
  EXPECT_EQ(EliminarInsumosRepetidos(*v), 2);
  // A and B marked, their lines at C; D, E (another unit) and F (not a neighbour) stay.
  std::string marcas;
  for (int i = 1; i <= 6; ++i) marcas += Registro(Isu(), 400, i)[RegInsumo::PosMarca - 1];
  EXPECT_EQ(marcas, "MM    ");
  EXPECT_EQ(Documento(1), "C");
  EXPECT_EQ(Documento(2), "C");
  EXPECT_EQ(Documento(3), "D");
  EXPECT_EQ(Documento(4), "F");
  const MensajeMostrado& m = GuionUsuario::Mostrados().back();
  EXPECT_EQ(m.texto, QStringLiteral("Se purgaron 2 Insumos repetidos"));
  EXPECT_EQ(m.titulo, QStringLiteral("Purgar Insumos Auto"));
  EXPECT_TRUE(AvanceRegistrado().Captions.contains(QStringLiteral(" Purgar Insumos")));
  EXPECT_EQ(Editor().CeldasEditor[0].back(), "M");  // the rows on screen read again
  ASSERT_TRUE(v->Descargar());
}

TEST_F(ComandosMaestros, PurgaDeArchivoVacioCuentaCero) {
  EscribirInsumos({InsumoVentana("A", "CEMENTO", "BTO")});
  auto v = Abrir();
  EXPECT_EQ(EliminarInsumosRepetidos(*v), 0);
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("Se purgaron 0 Insumos repetidos"));
  ASSERT_TRUE(v->Descargar());
}

TEST_F(ComandosMaestros, UnaUnidadNuevaLlegaALaListaYUnSaldoInicialPideReconstruir) {
  LlenarInsumos(2);
  EstadoVentanas()[VentanaInsumos] = {Vista::Ficha, 1, 1, 1, 0};
  // A balance typed but not saved flags nothing.
  {
    auto v = Abrir();
    Escribir(9, "12");
    GuionUsuario::Responder(RespNo, QStringLiteral("Desea grabarlos"));
    ASSERT_TRUE(v->Descargar());
    EXPECT_EQ(Almacen().AlmacenModificado, 0);
  }
  {
    auto v = Abrir();
    // The same unit: nothing added.
    Escribir(2, "OTRA DESCRIPCION");
    ASSERT_TRUE(Editor().GrabarEditor(true));
    EXPECT_FALSE(QFile::exists(RutasAlmacen().RutaUnidadesInsumos));
    Escribir(3, "GLN");
    Escribir(5, "PINTURA");
    Escribir(9, "12");
    EXPECT_EQ(v->CambioCampoVigilado, -1);
    ASSERT_TRUE(Editor().GrabarEditor(true));
    EXPECT_NE(LeerBytes(RutasAlmacen().RutaUnidadesInsumos).find("GLN"), std::string::npos);
    EXPECT_NE(LeerBytes(RutasAlmacen().RutaClasesInsumos).find("PINTURA"), std::string::npos);
    ASSERT_TRUE(v->Descargar());
    EXPECT_EQ(Almacen().AlmacenModificado, -1);
    EXPECT_EQ(Almacen().CambiosSinRespaldo, -1);
    EXPECT_TRUE(Editor().ColumnasAvisoCambio.empty());
  }
}

TEST_F(ComandosMaestros, OperadorSinCrearNiModificarEsRechazado) {
  LlenarInsumos(2);
  Permisos().NivelAcceso = -1;
  for (int d : {DerechoVerPrecios, DerechoModificarPrecios}) Permisos().MatrizPermisos[AreaInsumos][d] = -1;
  EstadoVentanas()[VentanaInsumos] = {Vista::Ficha, 1, 1, 1, 0};
  const std::string antes = LeerBytes(Isu());
  auto v = Abrir();
  Escribir(2, "CAMBIADO");
  EXPECT_FALSE(Editor().GrabarEditor(true));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Su nivel de acceso no le permite modificar")));
  EXPECT_EQ(LeerBytes(Isu()), antes);
  Permisos().MatrizPermisos[AreaInsumos][DerechoModificar] = -1;
  EXPECT_TRUE(Editor().GrabarEditor(true));
  ASSERT_TRUE(v->CambiarVista(Vista::Creacion));
  Escribir(4, "MAT");
  Escribir(2, "NUEVO");
  EXPECT_FALSE(Editor().GrabarEditor(true));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Su nivel de acceso no le permite crear")));
  EXPECT_EQ(LeerBytes(Isu()).size(), 800u);
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea grabarlos"));
  ASSERT_TRUE(v->Descargar());
}

}  // namespace
}  // namespace velmara::prueba

namespace velmara::prueba {
namespace {

TEST_F(ComandosMaestros, LineaDeRetornoYCtrlArriba) {
  LlenarInsumos(3);
  EstadoVentanas()[VentanaInsumos] = {Vista::Tabla, 1, 1, 1, 0};
  Retorno().PilaRetorno = {{"S-0001", 'O', "3"}, {"E-0002", 'E', "1"}};
  auto v = Abrir();
  EXPECT_FALSE(v->MostrarRetorno().Visible);  // nothing in the table view
  ASSERT_TRUE(v->CambiarVista(Vista::Ficha));
  Editor().ColorFondoInfo = 14100000;
  LineaRetorno l = v->MostrarRetorno();
  EXPECT_TRUE(l.Visible);
  EXPECT_EQ(l.Texto, QStringLiteral("[ S-0001 ] - [ E-0002 ] - "));
  EXPECT_TRUE(l.Negro);
  EXPECT_EQ(QPoint(l.x, l.y), QPoint(234, 123));
  EXPECT_EQ(l.FondoInfo, 14100000u);  // on a box of the info colour, as the card's other texts
  Editor().ColorFondoInfo = 14099999;
  EXPECT_FALSE(v->MostrarRetorno().Negro);
  // Ctrl+Up goes back to the document in the card and table views, not in creation.
  int cerrada = 0;
  v->Cerrar = [&] { ++cerrada; };
  int codigo = Tecla::Arriba;
  v->TeclaVentana(codigo, Mayus::Ctrl);
  EXPECT_EQ(codigo, 0);
  EXPECT_EQ(cerrada, 1);
  ASSERT_TRUE(v->CambiarVista(Vista::Creacion));
  codigo = Tecla::Arriba;
  v->TeclaVentana(codigo, Mayus::Ctrl);
  EXPECT_EQ(codigo, Tecla::Arriba);
  EXPECT_EQ(cerrada, 1);
  // Closing with documents to come back to keeps the remembered view as it was.
  const VistaVentana antes = EstadoVentanas()[VentanaInsumos];
  ASSERT_TRUE(v->Descargar());
  EXPECT_EQ(EstadoVentanas()[VentanaInsumos].Modo, antes.Modo);
  // E-0002 is not in this store: nothing reopens, so the main window is given back.
  EXPECT_EQ(principalHabilitada_, 1);
  EXPECT_EQ(Retorno().NivelesRetorno(), 1);  // the last document was taken off
  VaciarPilaRetorno();
}

TEST_F(ComandosMaestros, EnviarImprimirListadosYTransformarDesdeLaBarra) {
  LlenarInsumos(3);
  EstadoVentanas()[VentanaInsumos] = {Vista::Tabla, 1, 1, 1, 0};
  auto v = Abrir();
  // No database named.
  Config().BaseDatos.clear();
  v->ClickHerramienta(12);
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("No se ha indicado la Base de Datos"));
  // Ignored in the creation view.
  ASSERT_TRUE(v->CambiarVista(Vista::Creacion));
  const size_t mostrados = GuionUsuario::Mostrados().size();
  v->ClickHerramienta(12);
  EXPECT_EQ(GuionUsuario::Mostrados().size(), mostrados);
  ASSERT_TRUE(v->CambiarVista(Vista::Tabla));
  // "Imprimir la tabla": the insumo list kind.
  int tipo = 0;
  ServiciosVentanasEditor().ImprimirTabla = [&](int t, ModeloEditor&) { tipo = t; };
  int codigo = 'P';
  v->TeclaVentana(codigo, Mayus::Ctrl);
  EXPECT_EQ(tipo, 1);
  // "Listados personalizados": listing 1, 21 columns, marked records only, the file
  // given back to the editor afterwards.
  PeticionListado pedido;
  bool abiertoDurante = true;
  ServiciosVentanasEditor().MostrarListados = [&](const PeticionListado& p) {
    pedido = p;
    abiertoDurante = Editor().ArchivoAbierto();
  };
  codigo = 'L';
  v->TeclaVentana(codigo, Mayus::Ctrl);
  EXPECT_EQ(pedido.NumeroListadoPersonalizado, 1);
  EXPECT_EQ(pedido.TituloListado, QStringLiteral("Insumos"));
  EXPECT_EQ(pedido.NumColumnas, 21);
  EXPECT_EQ(pedido.SoloMarcadosListado, -1);
  EXPECT_EQ(pedido.RutaArchivoActual, Isu());
  EXPECT_FALSE(abiertoDurante);
  EXPECT_TRUE(Editor().ArchivoAbierto());
  // Ctrl+Shift+T: the page is saved first; a refused save asks nothing more.
  int pedidos = 0;
  ServiciosVentanasMaestros().Transformacion = [&](const DialogoTransformacion&, OpcionesTransformacion*) {
    ++pedidos;
    return false;
  };
  Escribir(4, "XYZ");
  codigo = 'T';
  v->TeclaCaja(codigo, Mayus::Ctrl | Mayus::Shift);
  EXPECT_EQ(codigo, 0);
  EXPECT_EQ(pedidos, 0);
  Escribir(4, "OTR");
  codigo = 'T';
  v->TeclaCaja(codigo, Mayus::Ctrl | Mayus::Shift);
  EXPECT_EQ(pedidos, 1);
  EXPECT_EQ(Insumo(1, RegInsumo::Grupo), "OTR");
  ASSERT_TRUE(v->Descargar());
}

// A transformation from the window whose new quantity would not fit a document's line:
// the window stays, says why, and no file changes (the window's own lock and the log aside).
TEST_F(ComandosMaestros, TransformarSinCabidaNoCambiaNada) {
  EscribirInsumos({InsumoVentana("A", "CEMENTO", "BTO")});
  const int ancho = Diseno(TipoRegistro::Documento).CampoRenglon(1, 2).largo;
  Agregar(RutasAlmacen().RutaSolicitudes, RegDocumento::Largo,
          NuevoDocumento("S1", "20240105", {{"A", std::string(size_t(ancho), '9'), "1", "", ""}}));
  EstadoVentanas()[VentanaInsumos] = {Vista::Ficha, 1, 1, 1, 0};
  auto v = Abrir();
  auto archivos = [&] {
    std::map<QString, std::string> f;
    for (const QString& n : QDir(Datos()).entryList(QDir::Files | QDir::Hidden))
      if (!n.endsWith(QStringLiteral(".LOG")) && !n.endsWith(QStringLiteral(".001"))) f[n] = LeerBytes(Datos() + n);
    return f;
  };
  // The insumo to "KG" by the factor, its documents too, from the window's keys.
  auto transformar = [&v](double factor) {
    ServiciosVentanasMaestros().Transformacion = [factor](const DialogoTransformacion&, OpcionesTransformacion* op) {
      *op = {"KG", factor, false, false, true};
      return true;
    };
    GuionUsuario::Responder(RespSi, QStringLiteral("Está seguro de transformar el Insumo?"));
    int codigo = 'T';
    v->TeclaCaja(codigo, Mayus::Ctrl | Mayus::Shift);
  };
  const auto antes = archivos();
  transformar(0.1);
  EXPECT_EQ(archivos(), antes);
  EXPECT_TRUE(GuionUsuario::UltimoTexto().endsWith(QStringLiteral("La transformación no se realizó.")))
      << GuionUsuario::UltimoTexto().toStdString();
  EXPECT_EQ(Insumo(1, RegInsumo::Unidad), "BTO");
  // One that fits goes through, and only then does its unit join the units' list.
  transformar(10);
  EXPECT_EQ(Insumo(1, RegInsumo::Unidad), "KG");
  EXPECT_NE(LeerBytes(RutasAlmacen().RutaUnidadesInsumos).find("KG"), std::string::npos);
  ASSERT_TRUE(v->Descargar());
}

TEST_F(ComandosMaestros, FijarYPurgarSinPoderEscribirNoCambianNada) {
  EscribirInsumos({InsumoVentana("A", "CEMENTO", "BTO"), InsumoVentana("B", "CEMENTO", "BTO")});
  Agregar(RutasAlmacen().RutaSolicitudes, RegDocumento::Largo, NuevoDocumento("S1", "20240105", {{"A", "1", "1", "", ""}}));
  EstadoVentanas()[VentanaInsumos] = {Vista::Tabla, 1, 1, 1, 0};
  // The program's user stays the one who opened the window while the test works as a
  // system user who may not write: the window's lock is still its own.
  Permisos().UsuarioForzado = QStringLiteral("LUIS");
  auto v = Abrir();
  const QStringList archivos = QDir(Datos()).entryList(QDir::Files);
  const std::string isu = LeerBytes(Isu()), sol = LeerBytes(RutasAlmacen().RutaSolicitudes);
  ServiciosVentanasEditor().PedirOrdenPredeterminado = [] { return 1; };
  // The file itself may be written by the user the guard becomes: only the folder stops it.
  ASSERT_TRUE(QFile::setPermissions(Isu(), QFileDevice::Permissions(0x6666)));
  {
    prueba::SinEscritura s(Raiz(), Datos());
    ASSERT_TRUE(s.Vale());
    v->AplicarOrdenPredeterminado();
    EXPECT_EQ(EliminarInsumosRepetidos(*v), -1);
  }
  EXPECT_EQ(LeerBytes(Isu()), isu);
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaSolicitudes), sol);
  EXPECT_EQ(QDir(Datos()).entryList(QDir::Files), archivos);
  // Refused before anything is made: the store's header, which both would write, is not
  // this user's to write.
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No fue posible grabar el archivo:\n") +
                                     ResolverNombre(RutasAlmacen().RutaPrincipal)));
  ASSERT_TRUE(v->Descargar());
}

// Alt+K in any master window shows the character table and puts the chosen character at
// the caret; closing it without a choice leaves the text.
TEST_F(ComandosMaestros, AltKInsertaElCaracterElegido) {
  LlenarInsumos(1);
  EstadoVentanas()[VentanaInsumos] = {Vista::Tabla, 1, 1, 2, 0};
  auto v = Abrir();
  int pedidos = 0, elegido = 0xD1;  // Ñ
  ServiciosVentanasEditor().PedirCaracter = [&] {
    ++pedidos;
    return elegido;
  };
  Editor().ColumnaActual = 2;
  Editor().Caja.Texto = QStringLiteral("AB");
  Editor().Caja.Cursor = 1;
  int codigo = 'K';
  v->TeclaCaja(codigo, Mayus::Alt);
  EXPECT_EQ(codigo, 0);
  EXPECT_EQ(pedidos, 1);
  EXPECT_EQ(Editor().Caja.Texto, QStringLiteral("AÑB"));
  EXPECT_EQ(Editor().Caja.Cursor, 2);
  elegido = 0;
  codigo = 'K';
  v->TeclaCaja(codigo, Mayus::Alt);
  EXPECT_EQ(pedidos, 2);
  EXPECT_EQ(Editor().Caja.Texto, QStringLiteral("AÑB"));
  GuionUsuario::Responder(RespNo, QStringLiteral("Ha realizado cambios. Desea grabarlos?"));
  ASSERT_TRUE(v->Descargar());
}

// "Enviar a Base de Datos" is offered where it works: not in the insumos' creation view.
TEST_F(ComandosMaestros, EnviarBaseDatosSoloEnLasVistasQueLoOfrecen) {
  LlenarInsumos(2);
  EstadoVentanas()[VentanaInsumos] = {Vista::Tabla, 1, 1, 1, 0};
  auto v = Abrir();
  EXPECT_TRUE(v->Herramientas[12].Visible);
  v->ClickHerramienta(2);
  ASSERT_EQ(Editor().ModoEditor, Vista::Creacion);
  EXPECT_FALSE(v->Herramientas[12].Visible);
  v->ClickHerramienta(1);
  ASSERT_EQ(Editor().ModoEditor, Vista::Ficha);
  EXPECT_TRUE(v->Herramientas[12].Visible);
  ASSERT_TRUE(v->Descargar());
}

}  // namespace
}  // namespace velmara::prueba
