// The UI at scale, run inside the page (Chromium through bench/scale.mjs, or the real web view as a
// user script of the bench build through bench/run-scale). Loaded after painted.js, whose reporter
// it uses. First load: writes N movements (about five years of a busy household, a tenth of them recorded
// from one of P schedules) and the schedules into the store and
// reloads. Second load: times, with clicks as a user makes them,
//   home  — drawing the dashboard (from the goals screen to "Mi dinero"),
//   movs  — opening the Movements screen,
//   search— each keystroke of a search on the Movements screen until its results are painted,
//   mes   — a month switch on the dashboard ("Mes anterior" / "Mes siguiente" until the month is drawn),
//   tasas — opening Settings until the rate history's rows are drawn (a rate for every day of five years),
//   save  — "Guardar" on one movement until its row is drawn and the store entry written,
//   backup— "Respaldar ahora" until "Copia guardada en disco ✓" is drawn,
//   informes — opening Informes (from the goals screen) until every chart is drawn,
//   informesMes — a month switch on Informes until the month's figures are drawn,
//   registro — opening Zelle's register from the dashboard until its rows are drawn; with this step the
//           seed puts every other movement in Zelle (half of them), the rest in the other four accounts,
//   sobres — opening Sobres, then a month switch on it, until every envelope of the month is drawn with
//           what it carried (plans set every six months over four years, two envelopes carrying debts),
//   pronostico — the dashboard's "¿Me alcanza?" card until the forecast and its chart are drawn, and
//           a switch to "90 días" until its summary is drawn again,
//   csv   — "Exportar CSV" of every movement (Movements, no filter) until the file is written and
//           "Archivo CSV guardado ✓" is drawn; the host's save dialog is answered by bench/hooks.so,
// each several times, and reports one JSON line "scale {...}".
(function () {
  var N = Number(window.__kivoScaleN || 20000);
  var P = Number(window.__kivoScaleProgramados === undefined ? 200 : window.__kivoScaleProgramados);
  var REPEAT = Number(window.__kivoScaleRepeat || 7);
  var report = window.__kivoBenchReport;
  var SEEDED = "kivoBenchSeeded";

  // The store's writes, seen from outside: the moment each setItem returns, per key, and the
  // writes that the storage refused (quota).
  var written = {};
  var refused = [];
  var setItem = Storage.prototype.setItem;
  Storage.prototype.setItem = function (k, v) {
    try {
      setItem.call(this, k, v);
    } catch (e) {
      refused.push(k + " (" + String(v).length + " chars)");
      throw e;
    }
    written[k] = performance.now();
  };
  // In the real web view: every bridge call as the page hands it to the host, and when the answer
  // came back (this script runs before the bridge takes its reference to postMessage).
  var calls = [];
  try {
    var channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.kivo;
    if (channel) {
      var proto = Object.getPrototypeOf(channel);
      var post = proto.postMessage;
      proto.postMessage = function (m) {
        var c = {
          cmd: (/"command":"(\w+)"/.exec(String(m).slice(0, 60)) || [])[1],
          sent: performance.now(),
          chars: String(m).length,
        };
        calls.push(c);
        var p = post.apply(this, arguments);
        var end = function () {
          c.done = performance.now();
          // With the host's database, a slice is written when its commit is answered.
          if (c.cmd === "store_commit" && String(m).indexOf("kivoFin_movs") >= 0) written.kivoFin_movs = c.done;
        };
        if (p && p.then) p.then(end, end);
        return p;
      };
    }
  } catch (e) {
    // no bridge to watch
  }
  var STEPS = String(
    window.__kivoScaleSteps || "home,movs,search,mes,tasas,informes,informesMes,sobres,pronostico,csv,save,backup",
  ).split(",");
  var MITAD_ZELLE = STEPS.indexOf("registro") >= 0;

  // The storage-full warning is a blocking alert; nobody is there to close it.
  var alerts = [];
  window.alert = function (m) {
    alerts.push(String(m));
  };

  function sleep(ms) {
    return new Promise(function (ok) {
      setTimeout(ok, ms);
    });
  }
  function nextPaint() {
    return new Promise(function (ok) {
      requestAnimationFrame(function () {
        setTimeout(ok, 0);
      });
    });
  }
  // First text node (in document order) whose text contains `s`; stops at the first hit.
  function findText(s) {
    var root = document.getElementById("root");
    if (!root) return null;
    var w = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
    for (var n = w.nextNode(); n; n = w.nextNode()) if (n.data.indexOf(s) >= 0) return n;
    return null;
  }
  // Checks `pred` after each batch of DOM changes (and, as a safety net, every 100 ms), never
  // synchronously: right after a click React has not drawn yet, and a check then would walk the
  // old screen inside the timed span.
  function waitFor(pred, ms) {
    return new Promise(function (ok, fail) {
      var settled = false;
      function check() {
        if (settled || !pred()) return;
        settled = true;
        clearTimeout(timer);
        clearInterval(poll);
        mo.disconnect();
        ok();
      }
      var timer = setTimeout(function () {
        settled = true;
        clearInterval(poll);
        mo.disconnect();
        fail(new Error("timed out"));
      }, ms || 20000);
      var poll = setInterval(check, 100);
      var mo = new MutationObserver(check);
      mo.observe(document, { childList: true, subtree: true, characterData: true });
    });
  }
  // As waitFor, also woken by changes of attributes (the search summary names its text in one).
  function waitForAttr(pred, ms) {
    return new Promise(function (ok, fail) {
      if (pred()) return ok();
      var timer = setTimeout(function () {
        mo.disconnect();
        fail(new Error("timed out"));
      }, ms || 300000);
      var mo = new MutationObserver(function () {
        if (!pred()) return;
        clearTimeout(timer);
        mo.disconnect();
        ok();
      });
      mo.observe(document, { childList: true, subtree: true, attributes: true, attributeFilter: ["data-consulta"] });
    });
  }
  // The visible button whose text (after its icon) is one of `labels`.
  function button() {
    var all = document.querySelectorAll("button");
    for (var l = 0; l < arguments.length; l++) {
      for (var i = 0; i < all.length; i++) {
        var t = (all[i].textContent || "").trim();
        if (t.endsWith(arguments[l]) && all[i].offsetParent !== null) return all[i];
      }
    }
    throw new Error("no button " + Array.prototype.join.call(arguments, " / "));
  }
  function type(el, value) {
    var proto = el instanceof HTMLTextAreaElement ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype;
    Object.getOwnPropertyDescriptor(proto, "value").set.call(el, value);
    el.dispatchEvent(new Event("input", { bubbles: true }));
  }
  function median(xs) {
    var s = xs.slice().sort(function (a, b) {
      return a - b;
    });
    var m = s.length >> 1;
    return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
  }

  // Five years back from today, newest first, ~330 a month; descriptions in Latin-1 like real ones.
  function seedMovs(n) {
    var gasto = ["comida", "transporte", "servicios", "salud", "antojos", "familia", "otros"];
    var ingreso = ["sueldo", "extra", "remesa", "venta"];
    var descs = [
      "Mercado semanal",
      "Pasaje",
      "Farmacia",
      "Luz y agua",
      "Panadería",
      "Gasolina",
      "Quincena",
      "Almuerzo",
      "Útiles",
      "Remesa de mi tía",
    ];
    var cuentas = [
      ["efectivo", "USD"],
      ["zelle", "USD"],
      ["binance", "USD"],
      ["pm", "BS"],
      ["bsBanco", "BS"],
    ];
    var otras = [cuentas[0], cuentas[2], cuentas[3], cuentas[4]];
    var meses = ["ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sept", "oct", "nov", "dic"];
    var seed = 12345;
    function rnd() {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      return seed / 2147483648;
    }
    var nowMs = Date.now();
    var span = 5 * 365 * 86400000;
    var out = [];
    for (var i = 0; i < n; i++) {
      var ts = Math.round(nowMs - (span * i) / n);
      var ing = rnd() < 0.12;
      var c = cuentas[Math.floor(rnd() * cuentas.length)];
      if (MITAD_ZELLE) c = i % 2 === 0 ? cuentas[1] : otras[Math.floor(rnd() * otras.length)];
      var d = new Date(ts);
      out.push({
        id: ts,
        tipo: ing ? "ingreso" : "gasto",
        cat: ing ? ingreso[Math.floor(rnd() * ingreso.length)] : gasto[Math.floor(rnd() * gasto.length)],
        desc: descs[Math.floor(rnd() * descs.length)] + " " + (i + 1),
        monto: Math.round((c[1] === "USD" ? rnd() * 80 : rnd() * 4000) * 100) / 100 + 1,
        cur: c[1],
        cuenta: c[0],
        fecha: d.getDate() + " " + meses[d.getMonth()],
        ts: ts,
      });
      // A tenth were recorded from a schedule: its id and the occurrence's day.
      if (P > 0 && i % 10 === 0) {
        out[i].programado = 1 + ((i / 10) % P);
        out[i].ocurrencia = clave(d);
      }
      // Half the bolívar movements carry a rate of their own for the operation; the rest follow the history.
      if (c[1] === "BS" && i % 2 === 0) {
        out[i].tasa = tasaDelDia(ts);
        out[i].tasaPropia = true;
      }
    }
    return out;
  }

  function clave(d) {
    var dos = function (n) {
      return n < 10 ? "0" + n : String(n);
    };
    return d.getFullYear() + "-" + dos(d.getMonth() + 1) + "-" + dos(d.getDate());
  }

  // P schedules of every repetition, started two years ago, some with a count or an end, some paused.
  function seedProgramados(p) {
    var repite = ["mensual", "quincenal", "semanal", "cada14", "dias", "anual"];
    var inicio = clave(new Date(Date.now() - 2 * 365 * 86400000));
    var out = [];
    for (var i = 1; i <= p; i++) {
      var bs = i % 3 === 0;
      out.push({
        id: i,
        tipo: i % 5 === 0 ? "ingreso" : "gasto",
        montoTipo: i % 7 === 0 ? "aproximado" : "fijo",
        monto: bs ? null : 10 + (i % 40),
        precioUSD: bs ? 5 + (i % 50) : null,
        cur: bs ? "BS" : "USD",
        cuenta: bs ? "pm" : "efectivo",
        cat: i % 5 === 0 ? "sueldo" : "servicios",
        desc: "Programado " + i,
        repite: repite[i % repite.length],
        cada: 3 + (i % 20),
        quincena: i % 2 ? "15yUltimo" : "1y15",
        dia: 1 + (i % 31),
        inicio: inicio,
        veces: i % 11 === 0 ? 400 : null,
        pausado: i % 13 === 0,
        saltadas: [],
        pospuestas: {},
      });
    }
    return out;
  }

  // A rate for every day of the five years, rising from 4 to about 92 Bs per dollar.
  var DIAS = 5 * 365;
  function tasaDelDia(ts) {
    var dias = Math.max(0, Math.min(DIAS, Math.round((ts - (Date.now() - DIAS * 86400000)) / 86400000)));
    return Math.round(4 * Math.pow(23, dias / DIAS) * 10000) / 10000;
  }
  function seedTasas() {
    var out = [];
    var dos = function (n) {
      return n < 10 ? "0" + n : String(n);
    };
    for (var k = DIAS; k >= 0; k--) {
      var d = new Date(Date.now() - k * 86400000);
      var fecha = d.getFullYear() + "-" + dos(d.getMonth() + 1) + "-" + dos(d.getDate());
      if (out.length && out[out.length - 1].fecha === fecha) continue;
      out.push({ fecha: fecha, tasa: tasaDelDia(d.getTime()) });
    }
    return out;
  }

  // The example's envelopes, planned anew every six months from four years back; two carry their debts.
  function seedSobres() {
    var ids = ["comida", "transporte", "servicios", "antojos", "familia"];
    var now = new Date();
    return ids.map(function (id, i) {
      var desde = {};
      for (var k = 48; k >= 0; k -= 6) {
        var d = new Date(now.getFullYear(), now.getMonth() - k, 1);
        desde[d.getFullYear() + "-" + (d.getMonth() < 9 ? "0" : "") + (d.getMonth() + 1)] = 150 + 40 * i + k;
      }
      return { id: id, budget: 100, desde: desde, arrastraDeuda: i % 3 === 0 };
    });
  }

  async function measure(action, pred, step) {
    var t0 = performance.now();
    action();
    await waitFor(pred, 300000);
    await nextPaint();
    var ms = performance.now() - t0;
    report("scale-step " + step + " " + ms.toFixed(1));
    return ms;
  }

  async function goTo(label, pred) {
    button(label).click();
    await waitFor(pred, 300000);
    await nextPaint();
    await sleep(150);
  }

  // The last row of the list (the oldest movement, seeded as "… N") once the list is scrolled to its end.
  async function oldestListed() {
    var oldest = function () {
      var row = document.querySelector('#root li[aria-posinset="' + N + '"]');
      var text = row ? row.textContent || "" : "";
      return row ? text.indexOf(" " + N) >= 0 : !!findText(" " + N);
    };
    window.scrollTo(0, document.documentElement.scrollHeight);
    var found = await waitFor(oldest, 20000).then(
      function () {
        return true;
      },
      function () {
        return false;
      },
    );
    window.scrollTo(0, 0);
    await nextPaint();
    return found;
  }

  async function run() {
    await waitFor(function () {
      var r = document.getElementById("root");
      return r && r.firstElementChild;
    });
    await nextPaint();
    var mountedAt = performance.now();
    if (!sessionStorage.getItem(SEEDED)) {
      await sleep(500);
      var movs = seedMovs(N);
      var text = JSON.stringify(movs);
      var tasas = JSON.stringify(seedTasas());
      var sobres = JSON.stringify(seedSobres());
      var programados = JSON.stringify(seedProgramados(P));
      if (window.__KIVO_DB__ && window.__HOST__) {
        // The host's database: the movements go in as a restore does.
        await window.__HOST__.core.invoke("store_restore", {
          contents: JSON.stringify({
            app: "vorediva",
            ver: 1,
            ts: Date.now(),
            data: {
              kivoFin_movs: text,
              kivoFin_tasas: tasas,
              kivoFin_sobres: sobres,
              kivoFin_programados: programados,
            },
          }),
        });
      } else {
        localStorage.setItem("kivoFin_movs", text);
        localStorage.setItem("kivoFin_tasas", tasas);
        localStorage.setItem("kivoFin_sobres", sobres);
        localStorage.setItem("kivoFin_programados", programados);
      }
      sessionStorage.setItem(SEEDED, String(text.length));
      report("seeded " + N + " " + text.length);
      location.reload();
      return;
    }
    var r = { n: N, repeat: REPEAT, startPaintedMs: mountedAt, storeChars: Number(sessionStorage.getItem(SEEDED)) };
    await sleep(1000);
    var onHome = function () {
      return !!findText("Escudo cambiario") && !!findText("Por pagar y por cobrar");
    };
    var onMovs = function () {
      return !!findText("Cada bolívar y cada dólar");
    };
    var onMetas = function () {
      return !findText("Escudo cambiario") && !findText("Cada bolívar y cada dólar");
    };

    r.home = [];
    r.movs = [];
    for (var i = 0; i < REPEAT && (STEPS.indexOf("home") >= 0 || STEPS.indexOf("movs") >= 0); i++) {
      await goTo("Metas", onMetas);
      r.home.push(
        await measure(
          function () {
            button("Mi dinero").click();
          },
          onHome,
          "home",
        ),
      );
      await sleep(150);
      r.movs.push(
        await measure(
          function () {
            button("Movimientos", "Movs").click();
          },
          onMovs,
          "movs",
        ),
      );
      await sleep(150);
    }
    // Every movement is in the list (no paging): scrolled to the end, the oldest one's row is drawn.
    // A long list holds only the rows near the viewport, so the row is looked for where it sits.
    if (r.movs.length) r.movsComplete = await oldestListed();

    // Zelle's register, opened from the dashboard: from the click until its newest rows are drawn.
    r.registro = [];
    r.registroN = null;
    if (STEPS.indexOf("registro") >= 0) {
      var onRegistro = function () {
        return !!document.querySelector("[data-registro] li");
      };
      var filaZelle = function () {
        var all = document.querySelectorAll('#root button[title="Ver sus movimientos"]');
        for (var z = 0; z < all.length; z++) if ((all[z].textContent || "").indexOf("Zelle") >= 0) return all[z];
        throw new Error("no Zelle row on the dashboard");
      };
      for (var ri = 0; ri < REPEAT; ri++) {
        if (!onHome()) await goTo("Mi dinero", onHome);
        await sleep(150);
        r.registro.push(
          await measure(
            function () {
              filaZelle().click();
            },
            onRegistro,
            "registro",
          ),
        );
        var sub = document.querySelector("#root h1 + p");
        r.registroN = sub ? Number((sub.textContent || "").split(" movimiento")[0].replace(/\D/g, "")) : null;
        await sleep(150);
        await goTo("Mi dinero", onHome);
      }
    }

    // A search typed key by key on the Movements screen: from each keystroke until the list and the
    // summary of what matches show that text (the summary carries the text it reflects) and are painted.
    // The first keystroke may still wait for the rest of what a search needs, which the screen builds
    // in slices once the list is drawn; it is reported on its own.
    r.search = [];
    r.searchFirst = [];
    r.searchFound = null;
    if (STEPS.indexOf("search") >= 0) {
      if (!onMovs()) await goTo("Movimientos", onMovs);
      var campo = document.querySelector('#root input[type="search"]');
      if (!campo) throw new Error("search field not found");
      // As a person clicks into the field and then starts typing.
      campo.focus();
      await sleep(500);
      var shown = function (q) {
        return function () {
          var el = document.querySelector("[data-consulta]");
          return q === "" ? !el : !!el && el.getAttribute("data-consulta") === q;
        };
      };
      var queries = ["panaderia", "pago movil 12"];
      for (var sr = 0; sr < REPEAT; sr++) {
        for (var qi = 0; qi < queries.length; qi++) {
          var q = queries[qi];
          type(campo, "");
          await waitForAttr(shown(""));
          await nextPaint();
          await sleep(150);
          for (var ch = 1; ch <= q.length; ch++) {
            var prefix = q.slice(0, ch);
            if (prefix.endsWith(" ")) continue;
            var ts0 = performance.now();
            type(campo, prefix);
            await waitForAttr(shown(prefix));
            await nextPaint();
            var sms = performance.now() - ts0;
            if (sr === 0 && qi === 0 && ch === 1) r.searchFirst.push(sms);
            else r.search.push(sms);
            report("scale-step search " + JSON.stringify(prefix) + " " + sms.toFixed(1));
            await sleep(60);
          }
          if (qi === 0) {
            var found = document.querySelector("[data-consulta] [role=status]");
            r.searchFound = found ? found.textContent : null;
          }
        }
      }
      type(campo, "");
      await waitForAttr(shown(""));
      await sleep(150);
    }

    // A month switch on the dashboard: back one month, then forward again, each timed.
    r.mes = [];
    if (STEPS.indexOf("mes") >= 0) {
      await goTo("Mi dinero", onHome);
      var rotulo = function () {
        var g = document.querySelector('[role="group"][aria-label="Mes"] span');
        return g ? g.textContent : "";
      };
      for (var im = 0; im < REPEAT; im++) {
        var dir = im % 2 === 0 ? "Mes anterior" : "Mes siguiente";
        var antes = rotulo();
        r.mes.push(
          await measure(
            function () {
              document.querySelector('[aria-label="' + dir + '"]').click();
            },
            function () {
              return rotulo() !== antes;
            },
            "mes",
          ),
        );
        await sleep(150);
      }
    }

    // Opening the rate history: from the goals screen to Settings with its rows drawn.
    r.tasas = [];
    var ajustes = function () {
      try {
        return button("Ajustes");
      } catch (e) {
        return document.querySelector('[aria-label="Ajustes"]');
      }
    };
    for (var th = 0; th < REPEAT && STEPS.indexOf("tasas") >= 0; th++) {
      await goTo("Metas", onMetas);
      r.tasas.push(
        await measure(
          function () {
            ajustes().click();
          },
          function () {
            return !!findText("Historial de la tasa") && !!findText("Corregir");
          },
          "tasas",
        ),
      );
      await sleep(150);
    }

    // Opening Informes: from the goals screen until every chart of it is drawn (the first time also
    // loads the charting library).
    var graficos = function () {
      var all = document.querySelectorAll("[data-grafico]");
      if (!all.length || findText("Cargando gráfico")) return false;
      for (var g = 0; g < all.length; g++) if (all[g].getAttribute("data-grafico") !== "listo") return false;
      return !!findText("Lo que te costó la tasa");
    };
    var informes = function () {
      try {
        return button("Informes");
      } catch (e) {
        return document.querySelector('[aria-label="Informes"]');
      }
    };
    r.informes = [];
    for (var io = 0; io < REPEAT && STEPS.indexOf("informes") >= 0; io++) {
      await goTo("Metas", onMetas);
      r.informes.push(
        await measure(
          function () {
            informes().click();
          },
          graficos,
          "informes",
        ),
      );
      await sleep(150);
    }

    // A month switch on Informes: back one month, then forward again, until the chosen month's figures
    // (the heading of its spending by category) and every chart are drawn again.
    r.informesMes = [];
    if (STEPS.indexOf("informesMes") >= 0) {
      if (!findText("Lo que te costó la tasa")) {
        await goTo("Metas", onMetas);
        informes().click();
        await waitFor(graficos, 300000);
        await nextPaint();
        await sleep(150);
      }
      var titulo = function () {
        var h = findText("Gastos por categoría · ");
        return h ? h.data : "";
      };
      for (var ims = 0; ims < REPEAT; ims++) {
        var dirI = ims % 2 === 0 ? "Mes anterior" : "Mes siguiente";
        var antesI = titulo();
        r.informesMes.push(
          await measure(
            function () {
              document.querySelector('[aria-label="' + dirI + '"]').click();
            },
            function () {
              return titulo() !== antesI && graficos();
            },
            "informesMes",
          ),
        );
        await sleep(150);
      }
    }

    // The envelopes: opening Sobres from the goals screen, then a month switch on it, each until every
    // envelope of the month is drawn (a card per expense category, with the line saying what it carried).
    r.sobres = [];
    r.sobresMes = [];
    r.sobresOrigen = null;
    if (STEPS.indexOf("sobres") >= 0) {
      var onSobres = function () {
        return document.querySelectorAll('#root input[aria-label^="Presupuesto de "]').length >= 7;
      };
      var rotuloS = function () {
        var g = document.querySelector('[role="group"][aria-label="Mes"] span');
        return g ? g.textContent : "";
      };
      for (var is = 0; is < REPEAT; is++) {
        await goTo("Metas", onMetas);
        r.sobres.push(
          await measure(
            function () {
              button("Sobres").click();
            },
            onSobres,
            "sobres",
          ),
        );
        await sleep(150);
      }
      for (var ism = 0; ism < REPEAT; ism++) {
        var dirS = ism % 2 === 0 ? "Mes anterior" : "Mes siguiente";
        var antesS = rotuloS();
        r.sobresMes.push(
          await measure(
            function () {
              document.querySelector('[aria-label="' + dirS + '"]').click();
            },
            function () {
              return rotuloS() !== antesS && onSobres();
            },
            "sobresMes",
          ),
        );
        await sleep(150);
      }
      var txt = document.getElementById("root").textContent || "";
      r.sobresOrigen = /que sobraron de|que faltaron en/.test(txt);
    }

    // "¿Me alcanza?": from a click on the dashboard's card until the forecast and its chart are drawn,
    // then how far it looks switched to 90 days until the summary names the new last day. The screen
    // opens at "until the next income" each time.
    r.pronostico = [];
    r.pronosticoDias = [];
    if (STEPS.indexOf("pronostico") >= 0) {
      var onPronostico = function () {
        var g = document.querySelector("[data-grafico]");
        return !!findText("Día a día, en $") && !!g && g.getAttribute("data-grafico") === "listo";
      };
      var resumen = function () {
        var s = document.querySelector('[aria-label="Resumen del pronóstico"]');
        return s ? s.textContent : "";
      };
      for (var ip = 0; ip < REPEAT; ip++) {
        if (!onHome()) await goTo("Mi dinero", onHome);
        r.pronostico.push(
          await measure(
            function () {
              document.querySelector("[data-pronostico]").closest('[role="button"]').click();
            },
            onPronostico,
            "pronostico",
          ),
        );
        await sleep(150);
        var antesP = resumen();
        r.pronosticoDias.push(
          await measure(
            function () {
              button("90 días").click();
            },
            function () {
              return resumen() !== antesP;
            },
            "pronosticoDias",
          ),
        );
        await sleep(150);
      }
    }

    // "Exportar CSV" of every movement: from the click until the host has written the file and the
    // page says so. Whether a progress indicator showed meanwhile is reported beside the figure.
    r.csv = [];
    r.csvSent = [];
    r.csvHost = [];
    r.csvProgress = null;
    if (STEPS.indexOf("csv") >= 0) {
      await goTo("Metas", onMetas);
      await goTo("Movimientos", onMovs);
      var exportsDone = function () {
        var n = (window.__kivoTextExports || []).length;
        // Sent whole (text_export) or in parts closed by text_export_close (a previous build sends the former).
        for (var ce = 0; ce < calls.length; ce++)
          if ((calls[ce].cmd === "text_export" || calls[ce].cmd === "text_export_close") && calls[ce].done) n++;
        return n;
      };
      for (var cx = 0; cx < REPEAT; cx++) {
        var before = exportsDone();
        var progreso = false;
        var vigia = new MutationObserver(function () {
          if (document.querySelector('#root [role="progressbar"], #root progress')) progreso = true;
        });
        vigia.observe(document, { childList: true, subtree: true, attributes: true });
        var tcsv = performance.now();
        var ms = await measure(
          function () {
            button("Exportar CSV").click();
          },
          function () {
            return exportsDone() > before && !!findText("Archivo CSV guardado");
          },
          "csv",
        );
        vigia.disconnect();
        r.csv.push(ms);
        // Where the time went: the page making the file, and the host writing it (bridge included).
        // In parts: until the closing call left the page, then the host's answer to it (the last
        // part's writing and the sync and rename); the characters are those of every part's call.
        for (var cs = calls.length - 1; cs >= 0; cs--) {
          if (calls[cs].cmd !== "text_export" && calls[cs].cmd !== "text_export_close") continue;
          r.csvSent.push(calls[cs].sent - tcsv);
          r.csvHost.push(calls[cs].done - calls[cs].sent);
          break;
        }
        r.csvProgress = r.csvProgress === false ? false : progreso;
        var partChars = 0;
        for (var cc = calls.length - 1; cc >= 0; cc--) {
          if (calls[cc].cmd === "text_export") {
            r.csvChars = calls[cc].chars;
            break;
          }
          if (calls[cc].cmd === "text_export_part" && calls[cc].sent >= tcsv) partChars += calls[cc].chars;
          if (calls[cc].cmd === "text_export_choose" && calls[cc].sent >= tcsv) {
            r.csvChars = partChars;
            break;
          }
        }
        var te = window.__kivoTextExports || [];
        if (te.length) r.csvChars = te[te.length - 1];
        await sleep(300);
      }
    }

    r.save = [];
    r.saveRow = [];
    r.saveStore = [];
    r.saveSent = [];
    if (STEPS.indexOf("save") >= 0 && !onMovs()) await goTo("Movimientos", onMovs);
    for (var j = 0; j < REPEAT && STEPS.indexOf("save") >= 0; j++) {
      button("Anotar movimiento").click();
      await nextPaint();
      var inputs = document.querySelectorAll("#root input");
      var desc = null;
      var monto = null;
      for (var k = 0; k < inputs.length; k++) {
        var ph = inputs[k].getAttribute("placeholder") || "";
        if (ph.indexOf("¿Qué fue?") === 0) desc = inputs[k];
        else if (ph.indexOf("Monto en") === 0) monto = inputs[k];
      }
      if (!desc || !monto) throw new Error("entry form not found");
      var label = "Bench " + j + " " + Date.now();
      type(desc, label);
      type(monto, "12,5");
      await nextPaint();
      await sleep(100);
      var before = written.kivoFin_movs || 0;
      var t0 = performance.now();
      button("Guardar").click();
      await waitFor(function () {
        return !!findText(label);
      }, 300000);
      var rowAt = performance.now();
      await nextPaint();
      var paintedAt = performance.now();
      await waitFor(function () {
        return (written.kivoFin_movs || 0) > before;
      }).catch(function () {});
      var storeAt = written.kivoFin_movs > before ? written.kivoFin_movs : NaN;
      r.save.push(Math.max(paintedAt, storeAt) - t0);
      report("scale-step save " + (Math.max(paintedAt, storeAt) - t0).toFixed(1));
      r.saveRow.push(rowAt - t0);
      r.saveStore.push(storeAt - t0);
      for (var sc = 0; sc < calls.length; sc++) {
        if (calls[sc].cmd === "store_commit" && calls[sc].sent >= t0) {
          r.saveSent.push(calls[sc].sent - t0);
          break;
        }
      }
      await sleep(300);
    }

    r.backup = [];
    r.backupHost = [];
    r.backupWrite = [];
    if (window.__HOST__ && STEPS.indexOf("backup") >= 0) {
      // Past the automatic backup that the saves scheduled (4 s after the last write).
      await sleep(4800);
      ajustes().click();
      await waitFor(function () {
        return !!findText("Respaldar ahora");
      });
      await nextPaint();
      await sleep(300);
      for (var b = 0; b < REPEAT; b++) {
        var hostBefore = (window.__kivoBackupWrites || []).length;
        var callsBefore = calls.length;
        var tb = performance.now();
        button("Respaldar ahora").click();
        await waitFor(function () {
          return !!findText("Copia guardada en disco") && !findText("Guardando");
        });
        await nextPaint();
        r.backup.push(performance.now() - tb);
        report("scale-step backup " + (performance.now() - tb).toFixed(1));
        for (var c = callsBefore; c < calls.length; c++) {
          if (calls[c].cmd !== "backup_write" && calls[c].cmd !== "store_backup") continue;
          r.backupHost.push(calls[c].sent - tb);
          r.backupWrite.push(calls[c].done - calls[c].sent);
          break;
        }
        var w = window.__kivoBackupWrites || [];
        if (w.length > hostBefore) {
          r.backupHost.push(w[hostBefore].at - tb);
          r.backupBytes = w[hostBefore].chars;
        }
        await sleep(300);
      }
    }

    r.refused = refused;
    r.alerts = alerts;
    r.median = {
      home: median(r.home),
      movs: median(r.movs),
      mes: r.mes.length ? median(r.mes) : null,
      tasas: r.tasas.length ? median(r.tasas) : null,
      save: median(r.save),
      search: r.search.length ? median(r.search) : null,
      backup: r.backup.length ? median(r.backup) : null,
      informes: r.informes.length ? median(r.informes) : null,
      informesMes: r.informesMes.length ? median(r.informesMes) : null,
      pronostico: r.pronostico.length ? median(r.pronostico) : null,
      pronosticoDias: r.pronosticoDias.length ? median(r.pronosticoDias) : null,
      csv: r.csv.length ? median(r.csv) : null,
    };
    report("scale " + JSON.stringify(r));
  }

  function start() {
    run().catch(function (e) {
      report("scale-error " + (e && e.stack ? e.stack : String(e)));
    });
  }
  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", start);
  else start();
})();
