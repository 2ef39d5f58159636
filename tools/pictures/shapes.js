#!/usr/bin/env node
// Draws the shape lesson pictures (content/pictures/shapes/<name>.svg) and
// the colour lesson swatches (content/pictures/colors/<name>.svg, a paint
// blob per colour). Geometry is computed here, so every polygon is exact and
// all of them share one look: a soft top-to-bottom gradient, a darker
// rounded outline and a small shine, like the rest of the app's art.
// No packages needed: node shapes.js

'use strict';

const fs = require('fs');
const path = require('path');

const ROOT = path.resolve(__dirname, '..', '..', 'content', 'pictures');
const VIEW = 256;
const SIZE = 512;
const C = VIEW / 2;

// name -> [fill, outline]; the shape's colour only has to be friendly and
// different from its neighbours in the train.
const SHAPES = {
  circle: ['#EF5350', '#B71C1C'],
  square: ['#42A5F5', '#0D47A1'],
  triangle: ['#66BB6A', '#1B5E20'],
  rectangle: ['#FFA726', '#E65100'],
  star: ['#FFCA28', '#E08E00'],
  heart: ['#EC407A', '#880E4F'],
  oval: ['#AB47BC', '#4A148C'],
  diamond: ['#26C6DA', '#006064'],
  pentagon: ['#FF7043', '#BF360C'],
  hexagon: ['#9CCC65', '#33691E'],
};

const COLORS = {
  red: ['#E53935', '#9E1B18'],
  blue: ['#1E88E5', '#0D47A1'],
  green: ['#43A047', '#1B5E20'],
  yellow: ['#FDD835', '#C49000'],
  orange: ['#FB8C00', '#BF5700'],
  purple: ['#8E24AA', '#4A148C'],
  pink: ['#F48FB1', '#C2185B'],
  brown: ['#8D6E63', '#4E342E'],
  black: ['#263238', '#000000'],
  white: ['#FFFFFF', '#90A4AE'],
};

const f = (v) => Number(v.toFixed(2));

function mix(hex, other, t) {
  const p = (h) => [1, 3, 5].map((i) => parseInt(h.slice(i, i + 2), 16));
  const a = p(hex);
  const b = p(other);
  return '#' + a.map((v, i) => Math.round(v + (b[i] - v) * t).toString(16).padStart(2, '0')).join('').toUpperCase();
}

function polygon(n, r, rotDeg, cy = C) {
  const pts = [];
  for (let i = 0; i < n; i++) {
    const a = ((rotDeg + (360 * i) / n) * Math.PI) / 180;
    pts.push([C + r * Math.cos(a), cy + r * Math.sin(a)]);
  }
  return pts;
}

function starPoints(outer, inner) {
  const pts = [];
  for (let i = 0; i < 10; i++) {
    const r = i % 2 ? inner : outer;
    const a = ((-90 + 36 * i) * Math.PI) / 180;
    pts.push([C + r * Math.cos(a), C + 8 + r * Math.sin(a)]);
  }
  return pts;
}

const poly = (pts) => 'M' + pts.map(([x, y]) => `${f(x)} ${f(y)}`).join('L') + 'Z';

// Each shape: its outline path and where its shine sits.
function shapePath(name) {
  switch (name) {
    case 'circle': return { d: circlePath(C, C, 100, 100), shine: [84, 78, 22, 12] };
    case 'square': return { d: roundRect(32, 32, 192, 192, 14), shine: [72, 66, 22, 10] };
    case 'triangle': {
      const pts = polygon(3, 118, -90, C + 22);
      return { d: poly(pts), shine: [112, 100, 10, 18] };
    }
    case 'rectangle': return { d: roundRect(14, 62, 228, 132, 12), shine: [52, 90, 22, 9] };
    case 'star': return { d: poly(starPoints(118, 50)), shine: [112, 86, 8, 14] };
    case 'heart':
      return {
        d: 'M128 222C96 196 22 150 22 92 22 56 48 32 80 32c22 0 38 12 48 30 10-18 26-30 48-30 32 0 58 24 58 60 0 58-74 104-106 130z',
        shine: [68, 74, 18, 11],
      };
    case 'oval': return { d: circlePath(C, C, 116, 78), shine: [70, 88, 24, 11] };
    case 'diamond': return { d: poly([[C, 12], [222, C], [C, 244], [34, C]]), shine: [100, 84, 9, 16] };
    case 'pentagon': return { d: poly(polygon(5, 116, -90, C + 10)), shine: [84, 88, 18, 11] };
    case 'hexagon': return { d: poly(polygon(6, 114, 0)), shine: [80, 74, 20, 11] };
    default: throw new Error(name);
  }
}

function circlePath(cx, cy, rx, ry) {
  return `M${cx - rx} ${cy}a${rx} ${ry} 0 1 0 ${2 * rx} 0a${rx} ${ry} 0 1 0 ${-2 * rx} 0z`;
}

function roundRect(x, y, w, h, r) {
  return `M${x + r} ${y}h${w - 2 * r}a${r} ${r} 0 0 1 ${r} ${r}v${h - 2 * r}a${r} ${r} 0 0 1 ${-r} ${r}` +
    `h${-(w - 2 * r)}a${r} ${r} 0 0 1 ${-r} ${-r}v${-(h - 2 * r)}a${r} ${r} 0 0 1 ${r} ${-r}z`;
}

// Gradients are in user space: nanosvg (SDL2_image) ignores bounding-box
// radial gradients, so everything here says where its gradient lies.
function svg(id, d, fill, outline, shine, comment) {
  const light = mix(fill, '#FFFFFF', 0.35);
  const dark = mix(fill, '#000000', 0.12);
  const [sx, sy, rx, ry] = shine;
  return `<?xml version="1.0" encoding="utf-8"?>
<!-- ${comment} Drawn by tools/pictures/shapes.js; Wagonwise's own work (MIT). -->
<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${VIEW} ${VIEW}" width="${SIZE}" height="${SIZE}">
  <defs>
    <linearGradient id="${id}Fill" x1="0" y1="20" x2="0" y2="236" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="${light}"/>
      <stop offset="0.55" stop-color="${fill}"/>
      <stop offset="1" stop-color="${dark}"/>
    </linearGradient>
  </defs>
  <path d="${d}" fill="url(#${id}Fill)" stroke="${outline}" stroke-width="8" stroke-linejoin="round"/>
  <ellipse cx="${sx}" cy="${sy}" rx="${rx}" ry="${ry}" fill="#FFFFFF" opacity="0.55" transform="rotate(-30 ${sx} ${sy})"/>
</svg>
`;
}

// A paint blob: a wobbly round splash with a couple of drops, traced through
// its points with a smooth closed curve. Fixed numbers keep every run the same.
function blobPath() {
  const n = 12;
  const wobble = [0, 9, 2, 10, -2, 6, 12, 0, 8, -3, 5, 11];
  const pts = [];
  for (let i = 0; i < n; i++) {
    const a = (2 * Math.PI * i) / n - Math.PI / 2;
    const r = 88 + wobble[i];
    pts.push([C + r * Math.cos(a), C - 6 + r * 0.92 * Math.sin(a)]);
  }
  let d = `M${f(pts[0][0])} ${f(pts[0][1])}`;
  for (let i = 0; i < n; i++) {
    const p0 = pts[(i - 1 + n) % n];
    const p1 = pts[i];
    const p2 = pts[(i + 1) % n];
    const p3 = pts[(i + 2) % n];
    const c1 = [p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6];
    const c2 = [p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6];
    d += `C${f(c1[0])} ${f(c1[1])} ${f(c2[0])} ${f(c2[1])} ${f(p2[0])} ${f(p2[1])}`;
  }
  return d + 'Z';
}

function colorSvg(name, fill, outline) {
  const body = svg(name, blobPath(), fill, outline, [92, 70, 24, 13], `Paint blob, ${name}.`);
  const drops = `  <circle cx="214" cy="212" r="14" fill="url(#${name}Fill)" stroke="${outline}" stroke-width="6"/>
  <circle cx="40" cy="220" r="9" fill="url(#${name}Fill)" stroke="${outline}" stroke-width="5"/>
  <circle cx="228" cy="60" r="7" fill="url(#${name}Fill)" stroke="${outline}" stroke-width="4"/>
</svg>
`;
  return body.replace('</svg>\n', drops);
}

function main() {
  for (const [dir, table, make] of [
    ['shapes', SHAPES, (n, [fill, line]) => { const s = shapePath(n); return svg(n, s.d, fill, line, s.shine, `Shape: ${n}.`); }],
    ['colors', COLORS, (n, [fill, line]) => colorSvg(n, fill, line)],
  ]) {
    const out = path.join(ROOT, dir);
    fs.mkdirSync(out, { recursive: true });
    for (const [name, spec] of Object.entries(table)) fs.writeFileSync(path.join(out, `${name}.svg`), make(name, spec));
    fs.writeFileSync(path.join(out, 'LICENSE'),
      'These pictures are drawn by tools/pictures/shapes.js and are the Wagonwise\n' +
      "project's own work, under the project's licence (MIT).\n");
    console.log(`shapes: wrote ${Object.keys(table).length} pictures to ${path.relative(process.cwd(), out) || out}`);
  }
}

main();
