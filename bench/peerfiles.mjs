// The same household's 20,000 transactions in each peer's own file format: HomeBank (.xhb, XML),
// GnuCash (XML, gzipped) and KMyMoney (.kmy, XML, gzipped). Five accounts, a handful of payees and
// categories, five years of movements, as bench/lib.mjs makes them for the app.
import { gzipSync } from "node:zlib";
import { createHash } from "node:crypto";

const ACCOUNTS = ["Efectivo", "Zelle", "Binance", "Pago Móvil", "Banco en Bs"];
const CATEGORIES = ["Comida", "Transporte", "Salud", "Servicios", "Sueldo"];
const PAYEES = ["Mercado semanal", "Pasaje", "Farmacia", "Luz y agua", "Panadería", "Quincena", "Remesa de mi tía"];

/** The transactions, newest first: { day (Date, UTC), account, category, payee, cents (signed) }. */
export function transactions(n) {
  const end = Date.UTC(2026, 11, 15);
  const out = [];
  for (let i = 0; i < n; i++) {
    const income = i % 9 === 0;
    const day = new Date(end - Math.floor((i * 5 * 365) / n) * 86400000);
    const amount = (i % 5 >= 3 ? 150 + (i % 400) : 3 + (i % 60)) * 100 + (i % 100);
    out.push({
      day,
      account: i % 5,
      category: income ? 4 : i % 4,
      payee: i % PAYEES.length,
      cents: income ? amount : -amount,
    });
  }
  return out;
}

const esc = (s) => s.replaceAll("&", "&amp;").replaceAll("<", "&lt;").replaceAll('"', "&quot;");
const iso = (d) => d.toISOString().slice(0, 10);
const guid = (...parts) => createHash("md5").update(parts.join("/")).digest("hex");

/** HomeBank: dates are GLib's Julian day numbers (day 1 is 1 January of year 1). */
export function homebank(list) {
  const julian = (d) => Math.round(d.getTime() / 86400000) + 719163;
  const lines = [
    '<?xml version="1.0"?>',
    '<homebank v="1.4" d="050602">',
    '<properties title="Casa" curr="1" auto_smode="1" auto_weekday="1"/>',
    '<cur key="1" flags="0" iso="USD" name="US Dollar" symb="$" syprf="1" dchar="." gchar="," frac="2" rate="0" mdate="0"/>',
    ...ACCOUNTS.map(
      (a, i) => `<account key="${i + 1}" pos="${i + 1}" type="1" curr="1" name="${esc(a)}" initial="0" minimum="0"/>`,
    ),
    ...PAYEES.map((p, i) => `<pay key="${i + 1}" name="${esc(p)}"/>`),
    ...CATEGORIES.map((c, i) => `<cat key="${i + 1}" flags="${i === 4 ? 2 : 0}" name="${esc(c)}"/>`),
  ];
  for (const t of [...list].reverse()) {
    lines.push(
      `<ope date="${julian(t.day)}" amount="${(t.cents / 100).toFixed(2)}" account="${t.account + 1}" paymode="0" ` +
        `flags="0" payee="${t.payee + 1}" category="${t.category + 1}" wording="${esc(PAYEES[t.payee])}"/>`,
    );
  }
  lines.push("</homebank>", "");
  return Buffer.from(lines.join("\n"));
}

/** GnuCash's XML book: a root, the five asset accounts and one income or expense account per category. */
export function gnucash(list) {
  const usd = "<cmdty:space>CURRENCY</cmdty:space><cmdty:id>USD</cmdty:id>";
  const root = guid("root");
  const asset = (i) => guid("asset", i);
  const cat = (i) => guid("cat", i);
  const account = (name, id, type, parent) =>
    `<gnc:account version="2.0.0"><act:name>${esc(name)}</act:name><act:id type="guid">${id}</act:id>` +
    `<act:type>${type}</act:type>` +
    (parent ? `<act:commodity>${usd}</act:commodity><act:commodity-scu>100</act:commodity-scu>` : "") +
    (parent ? `<act:parent type="guid">${parent}</act:parent>` : "") +
    "</gnc:account>";
  const ns = ["gnc", "act", "book", "cd", "cmdty", "slot", "split", "trn", "ts"]
    .map((n) => `xmlns:${n}="http://www.gnucash.org/XML/${n}"`)
    .join(" ");
  const lines = [
    '<?xml version="1.0" encoding="utf-8" ?>',
    `<gnc-v2 ${ns}>`,
    '<gnc:count-data cd:type="book">1</gnc:count-data>',
    '<gnc:book version="2.0.0">',
    `<book:id type="guid">${guid("book")}</book:id>`,
    '<gnc:count-data cd:type="commodity">1</gnc:count-data>',
    `<gnc:count-data cd:type="account">${1 + ACCOUNTS.length + CATEGORIES.length}</gnc:count-data>`,
    `<gnc:count-data cd:type="transaction">${list.length}</gnc:count-data>`,
    `<gnc:commodity version="2.0.0">${usd}<cmdty:get_quotes/><cmdty:quote_source>currency</cmdty:quote_source></gnc:commodity>`,
    account("Root Account", root, "ROOT", null),
    ...ACCOUNTS.map((a, i) => account(a, asset(i), i === 0 ? "CASH" : "BANK", root)),
    ...CATEGORIES.map((c, i) => account(c, cat(i), i === 4 ? "INCOME" : "EXPENSE", root)),
  ];
  list.forEach((t, i) => {
    const when = `<ts:date>${iso(t.day)} 10:59:00 +0000</ts:date>`;
    const v = `${t.cents}/100`;
    const w = `${-t.cents}/100`;
    const split = (id, value, acct) =>
      `<trn:split><split:id type="guid">${id}</split:id><split:reconciled-state>n</split:reconciled-state>` +
      `<split:value>${value}</split:value><split:quantity>${value}</split:quantity>` +
      `<split:account type="guid">${acct}</split:account></trn:split>`;
    lines.push(
      `<gnc:transaction version="2.0.0"><trn:id type="guid">${guid("t", i)}</trn:id><trn:currency>${usd}</trn:currency>` +
        `<trn:date-posted>${when}</trn:date-posted><trn:date-entered>${when}</trn:date-entered>` +
        `<trn:description>${esc(PAYEES[t.payee])}</trn:description><trn:splits>` +
        split(guid("s", i, 0), v, asset(t.account)) +
        split(guid("s", i, 1), w, cat(t.category)) +
        "</trn:splits></gnc:transaction>",
    );
  });
  lines.push("</gnc:book>", "</gnc-v2>", "");
  return gzipSync(Buffer.from(lines.join("\n")));
}

/** KMyMoney's XML file: the standard top accounts, the five asset accounts and a category each. */
export function kmymoney(list) {
  const id = (p, n, w) => p + String(n).padStart(w, "0");
  const asset = (i) => id("A", i + 1, 6);
  const cat = (i) => id("A", 100 + i, 6);
  const acct = (aid, name, type, parent, subs = []) =>
    `<ACCOUNT id="${aid}" name="${esc(name)}" type="${type}" parentaccount="${parent}" currency="USD" ` +
    `institution="" number="" description="" opened="2020-01-01" lastreconciled="" lastmodified="2026-12-15">` +
    (subs.length ? `<SUBACCOUNTS>${subs.map((s) => `<SUBACCOUNT id="${s}"/>`).join("")}</SUBACCOUNTS>` : "") +
    "</ACCOUNT>";
  const expenses = [0, 1, 2, 3].map(cat);
  const lines = [
    '<?xml version="1.0" encoding="utf-8"?>',
    "<!DOCTYPE KMYMONEY-FILE>",
    "<KMYMONEY-FILE>",
    '<FILEINFO><CREATION_DATE date="2026-01-01"/><LAST_MODIFIED_DATE date="2026-12-15"/><VERSION id="1"/><FIXVERSION id="5"/></FILEINFO>',
    '<USER name="Casa" email=""><ADDRESS street="" city="" county="" zipcode="" telephone=""/></USER>',
    '<INSTITUTIONS count="0"/>',
    `<PAYEES count="${PAYEES.length}">` +
      PAYEES.map(
        (p, i) =>
          `<PAYEE id="${id("P", i + 1, 6)}" name="${esc(p)}" email="" reference="">` +
          '<ADDRESS street="" city="" postcode="" state="" telephone=""/></PAYEE>',
      ).join("") +
      "</PAYEES>",
    '<COSTCENTERS count="0"/>',
    '<TAGS count="0"/>',
    `<ACCOUNTS count="${5 + ACCOUNTS.length + CATEGORIES.length}">`,
    acct(
      "AStd::Asset",
      "Asset",
      9,
      "",
      ACCOUNTS.map((_, i) => asset(i)),
    ),
    acct("AStd::Liability", "Liability", 10, ""),
    acct("AStd::Expense", "Expense", 13, "", expenses),
    acct("AStd::Income", "Income", 12, "", [cat(4)]),
    acct("AStd::Equity", "Equity", 16, ""),
    ...ACCOUNTS.map((a, i) => acct(asset(i), a, i === 0 ? 3 : 1, "AStd::Asset")),
    ...CATEGORIES.slice(0, 4).map((c, i) => acct(cat(i), c, 13, "AStd::Expense")),
    acct(cat(4), CATEGORIES[4], 12, "AStd::Income"),
    "</ACCOUNTS>",
    `<TRANSACTIONS count="${list.length}">`,
  ];
  list.forEach((t, i) => {
    const d = iso(t.day);
    const split = (n, value, account) =>
      `<SPLIT id="${id("S", n, 4)}" payee="${id("P", t.payee + 1, 6)}" reconciledate="" action="" reconcileflag="0" ` +
      `value="${value}" shares="${value}" price="1/1" memo="${esc(PAYEES[t.payee])}" account="${account}" number="" bankid=""/>`;
    lines.push(
      `<TRANSACTION id="${id("T", i + 1, 18)}" postdate="${d}" memo="" entrydate="${d}" commodity="USD"><SPLITS>` +
        split(1, `${t.cents}/100`, asset(t.account)) +
        split(2, `${-t.cents}/100`, cat(t.category)) +
        "</SPLITS></TRANSACTION>",
    );
  });
  lines.push(
    "</TRANSACTIONS>",
    '<KEYVALUEPAIRS><PAIR key="kmm-baseCurrency" value="USD"/></KEYVALUEPAIRS>',
    '<SCHEDULES count="0"/>',
    '<SECURITIES count="0"/>',
    '<CURRENCIES count="1"><CURRENCY id="USD" name="US Dollar" symbol="$" type="3" saf="100" pp="4" scf="100" rounding-method="7"/></CURRENCIES>',
    '<PRICES count="0"/>',
    '<REPORTS count="0"/>',
    '<BUDGETS count="0"/>',
    '<ONLINEJOBS count="0"/>',
    "</KMYMONEY-FILE>",
    "",
  );
  return gzipSync(Buffer.from(lines.join("\n")));
}
