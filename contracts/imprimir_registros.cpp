/*
 * Lays out one contract or payment as printed pages, names a print run and decides whether a
 * record may be printed again. ComponerContrato and ComponerPago read the record's fields, look up
 * its contractor (a payment through its contract) and gather texts and amounts in a Documento.
 * Componer draws that Documento once per copy: heading, table, amounts, observations, signatures.
 * The two kinds differ in their Medidas and in the parts of the Documento they fill. Settings,
 * signature texts and store paths come from global state read during the call.
 */
#include "contracts/imprimir_registros.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <functional>

#include "contracts/celdas_registro.h"
#include "contracts/contratos_reglas.h"
#include "contracts/pagos.h"
#include "contracts/registros_contrato.h"
#include "kernel/archivos.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/fechas.h"
#include "kernel/firmas.h"
#include "kernel/numeros.h"
#include "kernel/permisos.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "kernel/ventanas_datos.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"

namespace velmara {
namespace {

QString Q(std::string_view s) { return DeCp1252(s); }

// What differs between the two documents.
struct Medidas {
  // Regla is both the number of "=" in a rule and the width, in characters, to which long texts
  // are wrapped. ColumnaLogo is where the logo's right edge falls, BlancosCopia the gap between
  // title and copy label, Subrayado the length of a signature line.
  int Regla, ColumnaLogo, BlancosCopia, Subrayado;
  // Columns of the signatures when they stand side by side, filled from the left.
  int Firmas[3];
  int FirmaVertical;
  int PrimeraFirma;  // entry of TextosFirmas (0-based) of the first signature
  int Imagen;        // entry of ImagenesFirmas (0-based)
};
// A contract takes signature texts 24 to 26 and signature image 8.
constexpr Medidas kContrato{94, 98, 40, 29, {4, 36, 68}, 68, 24, 8};
Medidas MedidasPago(int tipo) {
  // Labour payments sign with texts 15 to 17 and image 5, general ones with texts 12 to 14 and
  // image 4.
  return Medidas{91, 95, 30, 28, {4, 34, 64}, 64, tipo == TipoPagoManoObra ? 15 : 12, tipo == TipoPagoManoObra ? 5 : 4};
}

constexpr int kIzquierda = 4, kDerecha = 54;

// A date "YYYY/MM/DD" when valid, else as stored.
QString Fecha(const std::string& f) {
  // The check must come before the slicing, because substr throws when the text is shorter than
  // its start position. "20240315" gives "2024/03/15".
  if (!ValidarFecha(f)) return Q(f);
  return Q(f.substr(0, 4)) + u'/' + Q(f.substr(4, 2)) + u'/' + Q(f.substr(6, 2));
}
QString Dinero(double v) { return Q(FormatearCifra(v, Config().DecimalesDinero)); }

struct Proveedor {
  QString Nombre, Direccion, Telefono, Nit;
};
// An empty code, a code not found or a failed read gives four empty texts, so the document is
// still printed, with its labels and no data after them.
Proveedor LeerProveedor(const std::string& codigo) {
  Proveedor p;
  const QString ruta = RutasAlmacen().RutaProveedores;
  const NumeroRegistro n = codigo.empty() ? 0 : BuscarCodigoAlmacen(ruta, codigo);
  std::string reg;
  if (n <= 0 || !LeerRegistro(ruta, RegProveedor::Largo, n, &reg)) return p;
  auto C = [&](int k) { return Q(RecortarEspacios(LeerCampo(reg, Diseno(TipoRegistro::Proveedor).Campo(k)))); };
  p.Nombre = C(RegProveedor::Empresa);
  p.Direccion = C(RegProveedor::Direccion);
  p.Telefono = C(RegProveedor::Telefono);
  p.Nit = C(RegProveedor::Identificacion);
  return p;
}

using Compositor = CompositorPagina;

// What a document hands the common layout.
struct Documento {
  Medidas m;
  QString Titulo, Codigo;
  // Called again on every page with that page's number, so it must own the texts it prints.
  std::function<void(Compositor&, int pagina)> Encabezado;  // after the code line, before the first rule
  QString EtiquetaContratista;
  Proveedor Contratista;
  QString Contrato;  // payments: "CONTRATO: " line
  std::vector<LineaDocumentoPago> Lineas;
  std::vector<std::pair<QString, QString>> Importes;  // the block's rows between the rules (label, amount), {"", ""} = rule
  std::vector<std::pair<QString, QString>> ImportesIzquierda;  // contracts: at the left column
  QString Cuenta;      // payments: the account line
  QString Observaciones;
};

void Regla(Compositor& c, const Medidas& m) {
  // Any nonzero format setting replaces the rule with an empty line.
  if (Config().UsarFormatoDocumentos != 0) return c.Vacia();
  c.Texto(kIzquierda, QString(m.Regla, u'='));
  c.Fin();
}

// Appends the pages of the copies to `paginas` in copy order. A count of zero or less still prints
// one copy.
void Componer(const Documento& d, int copias, const HojaImpresion& h, std::vector<PaginaImpresa>& paginas) {
  const Configuracion& cfg = Config();
  const Medidas& m = d.m;
  const bool logo = h.Logo && !cfg.ArchivoLogotipo.trimmed().isEmpty() && QFileInfo::exists(cfg.ArchivoLogotipo);
  // Logo width in 10-point characters, rounded up so that the work's name wraps short of it. With
  // characters 0.2 cm wide, a 3.1 cm logo takes 15.5, so 16, and leaves 94 - 16 = 78 columns on a
  // contract.
  const int anchoLogo = logo ? int(std::ceil(cfg.TamanoHorizontalLogotipo / AnchoCaracterCm(10))) : 0;
  for (int copia = 1; copia <= std::max(1, copias); ++copia) {
    QString etiqueta = d.Titulo;
    // Copy 1 is labelled "ORIGINAL" and the numbering starts after it, so copy 3 reads "COPIA #2".
    if (cfg.NumerarCopiasDocumentos != 0)
      etiqueta += QString(m.BlancosCopia, u' ') + (copia == 1 ? QStringLiteral("ORIGINAL") : QStringLiteral("COPIA #%1").arg(copia - 1));
    Compositor c(h, paginas);
    int pagina = 1;
    // Captures by reference, so it prints whatever `pagina` holds when called; NuevaPagina has to
    // raise the number before calling it.
    auto Encabezado = [&] {
      // The position is worked back from the right edge: column 98 of a contract, turned into
      // centimetres, less the logo's width. A wider logo therefore grows to the left.
      if (logo)
        c.Imagen((m.ColumnaLogo - 1) * AnchoCaracterCm(10) - cfg.TamanoHorizontalLogotipo, h.MargenSuperior,
                 cfg.TamanoHorizontalLogotipo, cfg.TamanoVerticalLogotipo, cfg.ArchivoLogotipo);
      // Puts the text back at the top margin, level with the top of the logo.
      c.FijarY(h.MargenSuperior);
      c.Fuente(10, false);
      // A "|" in the name starts a new line, and each part is then wrapped on its own.
      for (const QString& parte : CabeceraAlmacen().NombreObra.split(u'|'))
        for (const QString& l : AjustarColumnas(parte.trimmed(), m.Regla - anchoLogo)) {
          c.Texto(kIzquierda, l.toUpper());
          c.Fin();
        }
      c.Fuente(13, true);
      c.Texto(kIzquierda, etiqueta);
      c.Fin();
      c.Texto(kIzquierda, QStringLiteral("CODIGO: ") + d.Codigo);
      c.Fin();
      // Back to 10 points before the rest: the image positions are worked out from the character
      // width of that size.
      c.Fuente(10, false);
      d.Encabezado(c, pagina);
      Regla(c, m);
      // Contracts leave this empty and get no such line; ComponerPago fills in a blank when it has
      // no number, so that a payment keeps it.
      if (!d.Contrato.isEmpty()) {
        c.Texto(kIzquierda, QStringLiteral("CONTRATO: ") + d.Contrato);
        c.Fin();
      }
      c.Texto(kIzquierda, d.EtiquetaContratista + d.Contratista.Nombre.toUpper());
      c.Texto(kDerecha, cfg.SiglaIdentificacionFiscal + u' ' + d.Contratista.Nit);
      c.Fin();
      c.Texto(kIzquierda, QStringLiteral("DIRECCION: ") + d.Contratista.Direccion);
      c.Texto(kDerecha, QStringLiteral("TELEFONO: ") + d.Contratista.Telefono);
      c.Fin();
      Regla(c, m);
    };
    auto EncabezadoTabla = [&] {
      c.Vacia();
      // Only -1 drops the column titles, leaving an empty line in their place. Other nonzero
      // values lose the rules but keep the titles.
      if (cfg.UsarFormatoDocumentos == -1) {
        c.Vacia();
      } else {
        c.Texto(kIzquierda, QStringLiteral("CODIGO"));
        c.Texto(15, QStringLiteral("DESCRIPCION"));
        c.Texto(46, QStringLiteral("CANTIDAD"));
        c.Texto(55, QStringLiteral("UNIDAD"));
        c.Texto(68, QStringLiteral("VALOR U"));
        c.Texto(81, QStringLiteral("VALOR T"));
        c.Fin();
      }
      Regla(c, m);
    };
    // `tabla` is false when the page is opened for the totals block, which needs no column titles.
    auto NuevaPagina = [&](bool tabla) {
      c.Nueva();
      ++pagina;
      Encabezado();
      if (tabla) EncabezadoTabla();
    };
    Encabezado();
    EncabezadoTabla();
    // Measured after both headings, so it is the room left for table lines; `usadas` counts from
    // the same point and both are taken anew on each table page.
    int caben = c.LineasQueCaben(), usadas = 0;
    for (const LineaDocumentoPago& l : d.Lineas) {
      const QString codigo = Q(l.Codigo);
      // Stays as the description when the centre is not found or not read; the unit is then empty,
      // but quantity and values are printed all the same.
      std::vector<QString> descripcion{QStringLiteral("NO SE ENCONTRO EL CENTRO")};
      QString unidad;
      const NumeroRegistro n = BuscarCodigoAlmacen(RutasAlmacen().RutaCentros, l.Codigo);
      std::string cen;
      if (n > 0 && LeerRegistro(RutasAlmacen().RutaCentros, RegCentro::Largo, n, &cen)) {
        // 30 characters: from column 15 up to the quantity's column 46, less one blank.
        descripcion = AjustarColumnas(Q(l.Descripcion), 46 - 15 - 1);
        unidad = Q(RecortarEspacios(LeerCampo(cen, Diseno(TipoRegistro::Centro).Campo(RegCentro::Unidad)))).left(8);
      }
      // A row moves to the next page whole, never split from its wrapped description. With room
      // for 40 lines and 39 used, a two-line description makes 41 and opens a page.
      if (usadas + int(descripcion.size()) > caben) {
        NuevaPagina(true);
        caben = c.LineasQueCaben(), usadas = 0;
      }
      const double q = ValorCelda(l.Cantidad), u = ValorCelda(l.ValorUnitario);
      const std::string cantidad = FormatearNumeroVariable(q);
      c.Texto(kIzquierda, codigo);
      c.Texto(15, descripcion[0]);
      c.Derecha(53, Q(cantidad));
      c.Texto(55, unidad);
      c.Derecha(74, Dinero(u));
      // Multiplies by the quantity as formatted for print, read back as a number, so that the
      // total agrees with the quantity on paper and not with digits the format left out.
      c.Derecha(87, Dinero(u * ConvertirEnNumero(cantidad)));
      c.Fin();
      for (size_t i = 1; i < descripcion.size(); ++i) {
        c.Texto(15, descripcion[i]);
        c.Fin();
      }
      usadas += int(descripcion.size());
    }
    // With a special format the table is filled up with empty lines to the contract's number of
    // rows, for payments too, so that a short table pushes the totals to the same height. The loop
    // raises `usadas` as well, because the room check below counts the filling.
    if (cfg.UsarFormatoDocumentos != 0)
      for (int i = usadas; i < RegContrato::Renglones; ++i, ++usadas) c.Vacia();
    // The totals block, whole on one page.
    std::vector<QString> obs;
    for (const QString& parte : d.Observaciones.split(u'|'))
      for (const QString& l : AjustarColumnas(parte.trimmed(), m.Regla)) obs.push_back(l.toUpper());
    // Splitting an empty text still yields one part, which could leave an empty line here; blank
    // observations must take no room.
    if (d.Observaciones.trimmed().isEmpty()) obs.clear();
    std::vector<QString> cuenta;
    if (!d.Cuenta.isEmpty()) cuenta = AjustarColumnas(d.Cuenta.toUpper(), m.Regla);
    int firmas = 0;
    // Counts the signatures that have a text; the loop below skips the blank ones by the same
    // test.
    for (int j = 0; j < 3; ++j) firmas += Firmas().TextosFirmas[size_t(m.PrimeraFirma + j)].trimmed().isEmpty() ? 0 : 1;
    int filas = 0;
    // Entries with neither label nor amount are rules and are not counted as rows.
    for (const auto& i : d.Importes) filas += i.first.isEmpty() && i.second.isEmpty() ? 0 : 1;
    // The fixed 11 leaves room for the rules and a contract's four left-hand rows; a signature
    // counts as three empty lines, its line and one line of text. Five amounts, one account line,
    // three of observations and two signatures need 11 + 5 + 1 + 3 + 10 = 30.
    const int espacio = 11 + filas + int(cuenta.size()) + int(obs.size()) + 5 * firmas;
    // The counters are not taken anew here, since nothing after this point in the copy reads them.
    if (usadas + espacio > caben) NuevaPagina(false);
    for (const auto& [rotulo, importe] : d.Importes) {
      if (rotulo.isEmpty() && importe.isEmpty()) {
        Regla(c, m);
        continue;
      }
      c.Texto(59, rotulo);
      // Same right edge as the table's "VALOR T", so the amounts line up under it.
      c.Derecha(87, importe);
      c.Fin();
    }
    for (const auto& [rotulo, importe] : d.ImportesIzquierda) {
      c.Texto(kIzquierda, rotulo + importe);
      c.Fin();
    }
    if (!d.ImportesIzquierda.empty()) Regla(c, m);
    if (!cuenta.empty()) {
      for (const QString& l : cuenta) {
        c.Texto(kIzquierda, l);
        c.Fin();
      }
      Regla(c, m);
    }
    for (const QString& l : obs) {
      c.Texto(kIzquierda, l);
      c.Fin();
    }
    // Signatures side by side or one below the other.
    const bool horizontales = Firmas().FirmasVerticales == -1;
    // `arriba` is the top of the signature being drawn, `masBajo` the lowest point reached by
    // those drawn so far.
    double arriba = c.Y(), masBajo = c.Y();
    int columna = 0;
    const QString imagen = Firmas().ImagenesFirmas[size_t(m.Imagen)].trimmed();
    for (int j = 0; j < 3; ++j) {
      const int entrada = m.PrimeraFirma + j;
      const QString texto = Firmas().TextosFirmas[size_t(entrada)];
      if (texto.trimmed().isEmpty()) continue;
      // `columna` advances only for signatures that are printed, so a blank one leaves no gap: if
      // a contract's second text is blank, the third goes to column 36.
      const int col = horizontales ? m.Firmas[columna] : m.FirmaVertical;
      // Side by side, this returns to the common top after the previous signature moved the
      // position down.
      c.FijarY(arriba);
      const QString archivo = imagen + QStringLiteral(".BMP");
      // One image serves the whole document; the mark of each entry decides which signatures show
      // it. Without the mark, the name or the file, empty lines leave room to sign by hand.
      if (Firmas().FirmasConImagen[size_t(entrada)] == 1 && !imagen.isEmpty() && QFileInfo::exists(archivo)) {
        c.Imagen((col - 1) * AnchoCaracterCm(10), arriba, 6, 2, archivo);
        c.FijarY(arriba + 2);
      } else {
        c.Vacia(), c.Vacia(), c.Vacia();
      }
      if (cfg.UsarFormatoDocumentos == -1) {
        c.Vacia(), c.Vacia();
      } else {
        c.Texto(col, QString(m.Subrayado, u'_'));
        c.Fin();
        for (const QString& parte : texto.split(u'|')) {
          c.Texto(col, parte.trimmed());
          c.Fin();
        }
      }
      masBajo = std::max(masBajo, c.Y());
      if (horizontales) {
        if (++columna == 3) columna = 0, arriba = masBajo;
      } else {
        // Stacked, the next signature starts where this one ended.
        arriba = c.Y();
      }
    }
  }
}

// The printed title of a record's kind, before its approval and closing marks.
QString TituloContrato(const std::string& k) {
  return CampoContrato(k, RegContrato::ManoObra) == "X" ? QStringLiteral("CONTRATO MANO DE OBRA")
                                                         : QStringLiteral("CONTRATO GENERAL");
}
QString TituloPago(int tipo) {
  return tipo == TipoPagoManoObra ? QStringLiteral("PAGO MANO DE OBRA") : QStringLiteral("PAGO GENERAL");
}

// The title, then the first code and, when the last one differs, "-" and the last code.
QString NombreImpresos(QString nombre, const QString& desde, const QString& hasta) {
  if (!desde.isEmpty()) nombre += u' ' + desde;
  if (!hasta.isEmpty() && hasta != desde) nombre += u'-' + hasta;
  return nombre;
}

}  // namespace

QString NombreContratosImpresos(const std::string& primero, const std::string& ultimo) {
  return NombreImpresos(TituloContrato(primero), Q(CampoContrato(primero, RegContrato::Codigo)),
                        Q(CampoContrato(ultimo, RegContrato::Codigo)));
}

QString NombrePagosImpresos(int tipoPago, const std::string& primero, const std::string& ultimo) {
  return NombreImpresos(TituloPago(tipoPago), Q(CampoPago(primero, RegPago::Consecutivo)),
                        Q(CampoPago(ultimo, RegPago::Consecutivo)));
}

std::vector<PaginaImpresa> ComponerContrato(const std::string& k, int copias, const HojaImpresion& h) {
  // The braces follow the declaration order of Documento, so a member added ahead of `m` or moved
  // would shift these values.
  Documento d{kContrato, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}};
  auto C = [&](int campo) { return CampoContrato(k, campo); };
  d.Titulo = TituloContrato(k);
  d.Titulo += C(RegContrato::Aprobado) == "X" ? QStringLiteral(" [APROBADO]") : QStringLiteral(" [SIN APROBAR]");
  if (C(RegContrato::Cerrado) == "X") d.Titulo += QStringLiteral(" [CERRADO]");
  d.Codigo = Q(C(RegContrato::Codigo));
  // Any content in this field counts as annulled, while approved and closed need exactly "X".
  if (!C(RegContrato::Anulado).empty()) d.Codigo += QStringLiteral(" - [ANULADO]");
  const QString numero = Q(C(RegContrato::ContratoNo)), fecha = Fecha(C(RegContrato::Fecha));
  // The texts are captured by value, so the heading does not depend on the locals of this
  // function.
  d.Encabezado = [numero, fecha](Compositor& c, int pagina) {
    c.Texto(kIzquierda, QStringLiteral("NUMERO CONTRATO: ") + numero);
    c.Fin();
    c.Texto(kIzquierda, QStringLiteral("FECHA: ") + fecha + QStringLiteral(" - Pág. ") + QString::number(pagina));
    c.Fin();
  };
  d.EtiquetaContratista = QStringLiteral("CONTRATISTA: ");
  d.Contratista = LeerProveedor(C(RegContrato::Contratista));
  for (int i = 1; i <= RegContrato::Renglones; ++i) {
    LineaDocumentoPago l = LeerLineaPago(k, i);
    // Rows without a code are skipped, so gaps in the record close up on paper.
    if (!l.Codigo.empty()) d.Lineas.push_back(std::move(l));
  }
  // The totals are worked out on a copy, which keeps the record being printed as it was given.
  std::string copia = k;
  const std::vector<double> t = CalcularTotalesContrato(copia);
  const double nominal = ValorCelda(C(RegContrato::TotalNominal));
  d.Importes.push_back({});
  d.Importes.push_back({QStringLiteral("SUBTOTAL "), Dinero(nominal)});
  d.Importes.push_back({});
  // Names and values alternate in the record: concept 1 is fields 8 and 9, concept 8 is fields 22
  // and 23.
  for (int j = 1; j <= 8; ++j) {
    const std::string nombre = C(5 + 2 * j + 1);
    const std::string s = C(7 + 2 * j);
    // A value with "%" is a share of the nominal total, rounded as money; one without it is an
    // amount. Nothing here divides by 100, so ValorCelda has to give the percentage as a fraction.
    const double v = s.find('%') != std::string::npos ? RedondearDinero(ValorCelda(s) * nominal) : ValorCelda(s);
    // A named concept is shown even at zero; an unnamed one only when its value is above zero.
    if (!nombre.empty() || v > 0) d.Importes.push_back({Q(nombre) + u' ', Dinero(v)});
  }
  d.Importes.push_back({});
  // The total is the one stored in the record, not a sum of the rows above.
  d.Importes.push_back({QStringLiteral("TOTAL "), Dinero(ValorCelda(C(RegContrato::TotalNeto)))});
  d.Importes.push_back({});
  // The advance comes from the computed totals, the other three from stored fields; amortised and
  // retained amounts are printed with their sign reversed.
  d.ImportesIzquierda = {{QStringLiteral("VALOR EJECUTADO: "), Dinero(ValorCelda(C(RegContrato::ValorEjecutado)))},
                         {QStringLiteral("ANTICIPO: "), Dinero(t[9])},
                         {QStringLiteral("AMORTIZADO: "), Dinero(-ValorCelda(C(RegContrato::ValorAmortizado)))},
                         {QStringLiteral("RETENIDO: "), Dinero(-ValorCelda(C(RegContrato::Retegarantias)))}};
  d.Observaciones = Q(C(RegContrato::Observaciones));
  std::vector<PaginaImpresa> paginas;
  Componer(d, copias, h, paginas);
  return paginas;
}

std::vector<PaginaImpresa> ComponerPago(const std::string& p, int tipo, int copias, const HojaImpresion& h) {
  Documento d{MedidasPago(tipo), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}};
  auto C = [&](int campo) { return CampoPago(p, campo); };
  d.Titulo = TituloPago(tipo);
  d.Titulo += C(RegPago::Aprobado) == "X" ? QStringLiteral(" [APROBADO]") : QStringLiteral(" [SIN APROBAR]");
  d.Codigo = Q(C(RegPago::Consecutivo));
  if (!C(RegPago::Anulado).empty()) d.Codigo += QStringLiteral(" - [ANULADO]");
  const QString numero = Q(C(RegPago::PagoNo)), fecha = Fecha(C(RegPago::Fecha)), frente = Q(C(RegPago::Frente));
  // The page number is ignored: payments do not print it.
  d.Encabezado = [numero, fecha, frente](Compositor& c, int) {
    c.Texto(kIzquierda, QStringLiteral("NUMERO: ") + numero);
    c.Fin();
    c.Texto(kIzquierda, QStringLiteral("FECHA: ") + fecha);
    c.Fin();
    c.Texto(kIzquierda, QStringLiteral("FRENTE: ") + frente);
    c.Fin();
  };
  d.EtiquetaContratista = QStringLiteral("SEÑOR(ES): ");
  // The contract paid gives its number and its contractor.
  std::string contrato;
  const NumeroRegistro nk = BuscarCodigoAlmacen(RutasAlmacen().RutaContratos, C(RegPago::Contrato));
  if (nk > 0 && LeerRegistro(RutasAlmacen().RutaContratos, RegContrato::Largo, nk, &contrato)) {
    d.Contrato = Q(CampoContrato(contrato, RegContrato::ContratoNo));
    d.Contratista = LeerProveedor(CampoContrato(contrato, RegContrato::Contratista));
  }
  // A blank instead of nothing makes Componer print the "CONTRATO: " line even when the contract
  // is not found or has no number.
  if (d.Contrato.isEmpty()) d.Contrato = QStringLiteral(" ");
  for (int i = 1; i <= RegPago::Renglones; ++i) {
    LineaDocumentoPago l = LeerLineaPago(p, i);
    if (!l.Codigo.empty()) d.Lineas.push_back(std::move(l));
  }
  const double nominal = ValorCelda(C(RegPago::TotalNominal));
  ConceptosPago nombres, valores;
  CalcularConceptosPago(nombres, valores, nominal, p);
  const double neto = ValorCelda(C(RegPago::TotalNeto));
  // Entries 1 to 8 are the named concepts listed below; 9 is the amortisation and 10 the
  // retention.
  const double amort = ConvertirEnNumero(valores[9]), ret = ConvertirEnNumero(valores[10]);
  d.Importes.push_back({});
  d.Importes.push_back({QStringLiteral("SUBTOTAL "), Dinero(nominal)});
  d.Importes.push_back({});
  for (int j = 1; j <= 8; ++j) {
    const double v = ConvertirEnNumero(valores[size_t(j)]);
    if (!nombres[size_t(j)].empty() || v > 0) d.Importes.push_back({Q(nombres[size_t(j)]) + u' ', Dinero(v)});
  }
  d.Importes.push_back({});
  d.Importes.push_back({QStringLiteral("TOTAL ACTA"), Dinero(neto)});
  d.Importes.push_back({});
  d.Importes.push_back({QStringLiteral("AMORTIZACION"), Dinero(amort)});
  // The sign picks the label: above zero the retention is being given back, at zero or below it is
  // withheld.
  d.Importes.push_back({ret > 0 ? QStringLiteral("DEVOL. RETEG.") : QStringLiteral("RETEGARANTIAS"), Dinero(ret)});
  d.Importes.push_back({});
  // Both amounts carry their own sign and are added: 1,000,000 with -200,000 and -50,000 leaves
  // 750,000 to pay.
  d.Importes.push_back({QStringLiteral("VALOR A PAGAR"), Dinero(neto + amort + ret)});
  d.Importes.push_back({});
  const std::string cuenta = C(RegPago::CuentaPuc);
  if (!cuenta.empty()) {
    QString nombre;
    const QString ruta = CarpetaConBarra(CarpetaPrograma()) + QStringLiteral("PUC.DAT");
    const NumeroRegistro n = BuscarCodigoAlmacen(ruta, cuenta);
    std::string reg;
    // The account's name is the 100 bytes that follow the first 9 of a 120-byte record. If the
    // account is not found, the line still prints its code, with no name.
    if (n > 0 && LeerRegistro(ruta, 120, n, &reg)) nombre = Q(RecortarEspacios(std::string_view(reg).substr(9, 100)));
    d.Cuenta = QStringLiteral("CUENTA PUC: [") + Q(cuenta).toUpper() + QStringLiteral("] ") + nombre;
  }
  d.Observaciones = Q(C(RegPago::Observaciones));
  std::vector<PaginaImpresa> paginas;
  Componer(d, copias, h, paginas);
  return paginas;
}

bool PermitirImpresionRegistro(bool contratos, int area, int rango, bool impreso, Aviso* aviso) {
  // The right is asked first, so range and printed flag matter only to a user without it.
  if (TieneDerecho(area, DerechoImpresionMultiple)) return true;
  if (rango == 1 && !impreso) return true;
  if (aviso)
    *aviso = {contratos ? QStringLiteral("El contrato indicado ya se imprimió o ha elegido varios contratos y "
                                         "su nivel de permisos solo le permite imprimir cada contrato una sola vez.")
                        : QStringLiteral("El pago indicado ya se imprimió o ha elegido varios pagos y "
                                         "su nivel de permisos solo le permite imprimir cada pago una sola vez."),
              Msg::Informacion, contratos ? QStringLiteral("Imprimir Contrato") : QStringLiteral("Imprimir Pago")};
  return false;
}

}  // namespace velmara
