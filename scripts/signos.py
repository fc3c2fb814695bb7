#!/usr/bin/python3
"""Writes the app's own small face (WOFF2) with the signs the bundled Latin faces lack.

The UI draws "＋", "✕", "✓", "★", "▼", "→", "⇄" and "≈"; DM Sans and Outfit have none of them and a fresh
Debian has no font with "＋", so the page would show an empty box. Each glyph here is drawn from
straight-edged polygons (bars, triangles, a star, a polygonal wave), so the face is ours, needs no
licence of another font, and is byte-for-byte the same at every build.

Usage: signos.py OUT.woff2
"""
import math
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

FAMILIA = "KIVO Signos"
UPM = 1000
# Inside both DM Sans (992/-310) and Outfit (1000/-260), so a sign never makes a line taller.
ASCENSO, DESCENSO = 900, -250
EJE = 290  # height of the middle of "+" and "−" in DM Sans
TRAZO = 92  # stroke thickness, between the regular and bold weights of the text faces
# A fixed date (2024-01-01 UTC in seconds since 1904) keeps the file identical between builds.
FECHA = 3786912000


def orientar(puntos):
    """The polygon clockwise, as TrueType fills outer contours."""
    area = sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(puntos, puntos[1:] + puntos[:1]))
    return list(reversed(puntos)) if area > 0 else puntos


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]


def trazo(puntos, grosor=TRAZO):
    """An open polyline made thick: both offset sides, mitred at the inner points, square ends."""
    mitad = grosor / 2

    def normal(a, b):
        dx, dy = b[0] - a[0], b[1] - a[1]
        largo = math.hypot(dx, dy)
        return -dy / largo, dx / largo

    normales = [normal(a, b) for a, b in zip(puntos, puntos[1:])]
    izquierda, derecha = [], []
    for i, p in enumerate(puntos):
        if i == 0:
            nx, ny = normales[0]
            escala = 1.0
        elif i == len(puntos) - 1:
            nx, ny = normales[-1]
            escala = 1.0
        else:
            (ax, ay), (bx, by) = normales[i - 1], normales[i]
            nx, ny = ax + bx, ay + by
            largo = math.hypot(nx, ny)
            nx, ny = nx / largo, ny / largo
            escala = 1 / (nx * ax + ny * ay)
        izquierda.append((p[0] + nx * mitad * escala, p[1] + ny * mitad * escala))
        derecha.append((p[0] - nx * mitad * escala, p[1] - ny * mitad * escala))
    return izquierda + list(reversed(derecha))


def mas():
    c, brazo = 500, 300
    return [
        rect(c - brazo, EJE - TRAZO / 2, c + brazo, EJE + TRAZO / 2),
        rect(c - TRAZO / 2, EJE - brazo, c + TRAZO / 2, EJE + brazo),
    ], 1000


def aspa():
    c, r = 380, 230
    return [trazo([(c - r, EJE - r), (c + r, EJE + r)]), trazo([(c - r, EJE + r), (c + r, EJE - r)])], 760


def cotejo():
    return [trazo([(90, 300), (270, 110), (640, 560)])], 730


def estrella():
    cx, cy, r = 400, 320, 360
    puntos = []
    for i in range(10):
        radio = r if i % 2 == 0 else r * 0.382
        angulo = math.pi / 2 - i * math.pi / 5
        puntos.append((cx + radio * math.cos(angulo), cy + radio * math.sin(angulo)))
    return [puntos], 800


def triangulo():
    return [[(100, 500), (600, 500), (350, 70)]], 700


def flecha():
    return [rect(80, EJE - TRAZO / 2, 640, EJE + TRAZO / 2), trazo([(420, EJE + 230), (650, EJE), (420, EJE - 230)])], 760


def ida_y_vuelta():
    """Two arrows, the upper one to the right over the lower one to the left, with smaller heads."""
    arriba, abajo, punta = EJE + 165, EJE - 165, 150
    return [
        rect(80, arriba - TRAZO / 2, 640, arriba + TRAZO / 2),
        trazo([(490, arriba + punta), (650, arriba), (490, arriba - punta)]),
        rect(120, abajo - TRAZO / 2, 680, abajo + TRAZO / 2),
        trazo([(270, abajo + punta), (110, abajo), (270, abajo - punta)]),
    ], 760


def aproximado():
    ondas = []
    for dy in (110, -110):
        centro = [(60 + 480 * k / 24, EJE + dy + 55 * math.sin(2 * math.pi * k / 24)) for k in range(25)]
        ondas.append(trazo(centro, 80))
    return ondas, 600


GLIFOS = {
    0xFF0B: ("uniFF0B", mas),
    0x2715: ("uni2715", aspa),
    0x2713: ("uni2713", cotejo),
    0x2605: ("uni2605", estrella),
    0x25BC: ("uni25BC", triangulo),
    0x2192: ("uni2192", flecha),
    0x21C4: ("uni21C4", ida_y_vuelta),
    0x2248: ("uni2248", aproximado),
}


def dibujar(contornos):
    pen = TTGlyphPen(None)
    for c in contornos:
        puntos = orientar([(round(x), round(y)) for x, y in c])
        pen.moveTo(puntos[0])
        for p in puntos[1:]:
            pen.lineTo(p)
        pen.closePath()
    return pen.glyph()


def main(salida):
    orden = [".notdef"] + [nombre for nombre, _ in GLIFOS.values()]
    # Only the listed code points ever reach this face (the page's unicode-range), so .notdef stays blank.
    glifos = {".notdef": dibujar([])}
    metricas = {".notdef": (600, 0)}
    for nombre, figura in GLIFOS.values():
        contornos, avance = figura()
        glifos[nombre] = dibujar(contornos)
        metricas[nombre] = (avance, min(round(x) for c in contornos for x, _ in c))

    fb = FontBuilder(UPM, isTTF=True)
    fb.font.recalcTimestamp = False
    fb.setupGlyphOrder(orden)
    fb.setupCharacterMap({cp: nombre for cp, (nombre, _) in GLIFOS.items()})
    fb.setupGlyf(glifos)
    fb.setupHorizontalMetrics(metricas)
    fb.setupHorizontalHeader(ascent=ASCENSO, descent=DESCENSO)
    fb.setupNameTable({"familyName": FAMILIA, "styleName": "Regular"})
    fb.setupOS2(
        sTypoAscender=ASCENSO,
        sTypoDescender=DESCENSO,
        sTypoLineGap=0,
        usWinAscent=ASCENSO,
        usWinDescent=-DESCENSO,
        achVendID="KIVO",
    )
    fb.setupPost()
    fb.font["head"].created = fb.font["head"].modified = FECHA
    fb.font.flavor = "woff2"
    fb.save(salida)


if __name__ == "__main__":
    main(sys.argv[1])
