#!/usr/bin/env node
// Writes content/pictures/items/<name>.svg: one picture per thing a lesson
// or a character shows, taken from the Noto emoji art (Apache-2.0) that the
// npm package @svgmoji/noto ships as one sprite sheet. A few things have no
// emoji (an igloo, a quilt ...); those are our own drawings in own/ and are
// copied over as they are.
//
// The output is checked in, so the app never needs npm; rerun this after
// changing the table below:
//   cd tools/pictures && npm install && node extract.js
//
// Every picture is written as a standalone SVG that SDL2_image (nanosvg)
// draws: the emoji's own viewBox, a default size of 512 px so an unsized load
// is crisp on a tablet, and no attributes nanosvg does not know.

'use strict';

const fs = require('fs');
const path = require('path');

const HERE = __dirname;
const OUT = path.resolve(HERE, '..', '..', 'content', 'pictures', 'items');
const OWN = path.join(HERE, 'own');
const SIZE = 512;

// name -> emoji code point(s) as the sprite names them, or 'own'.
// Grouped by who asks for the picture; a name used by several groups is
// listed once, where it first appears.
const PICTURES = {
  // Words train.
  angry: '1F620', apple: '1F34E', ball: '26BD', cat: '1F431', dog: '1F436', egg: '1F95A',
  fish: '1F41F', goat: '1F410', hat: '1F452', ice: '1F9CA', jug: 'own', kite: '1FA81',
  lion: '1F981', moon: '1F319', nest: 'own', owl: '1F989', pig: '1F437', queen: '1F478',
  rain: '1F327', sun: '2600', tree: '1F333', umbrella: '2602', van: '1F690', water: '1F4A7',
  xray: 'own', yumyum: '1F60B', zigzag: '26A1',
  // Fruit train (apple above).
  banana: '1F34C', cherry: '1F352', grapes: '1F347', mango: '1F96D', orange: '1F34A',
  pear: '1F350', pineapple: '1F34D', strawberry: '1F353', watermelon: '1F349',
  // Vegetable train. The emoji pumpkin is a carved lantern and the nearest
  // emoji to a cabbage is a bok choy, so both are drawn by us.
  carrot: '1F955', potato: '1F954', tomato: '1F345', onion: '1F9C5', peas: 'own',
  corn: '1F33D', broccoli: '1F966', cabbage: 'own', pumpkin: 'own', cucumber: '1F952',
  // Letter lessons' second words (the first words are the words train's).
  ant: '1F41C', bee: '1F41D', car: '1F697', duck: '1F986', elephant: '1F418', frog: '1F438',
  horse: '1F434', igloo: 'own', ice_cream: '1F368', jelly: '1F36E', key: '1F511',
  leaf: '1F343', mouse: '1F42D', nose: '1F443', pen: '1F58A', quilt: 'own', rabbit: '1F430',
  snake: '1F40D', tiger: '1F42F', unicorn: '1F984', violin: '1F3BB', whale: '1F433',
  xylophone: 'own', yak: '1F9AC' /* no yak emoji; the shaggy bison reads as one */,
  yo_yo: '1FA80', zebra: '1F993', zip: '1F910',
  // Feedback and category-button characters (lion, owl, frog, rabbit, tiger,
  // unicorn, elephant above).
  monkey: '1F435', bear: '1F43B', panda: '1F43C', fox: '1F98A', penguin: '1F427',
  koala: '1F428', chick: '1F425',
  // Counting things for the number lessons (apple and ball above).
  star: '2B50', balloon: '1F388',
};

// Which lesson or screen uses each picture; written to index.json so content
// authors can see what a picture is for without reading this file.
const USES = {
  words: ['angry', 'apple', 'ball', 'cat', 'dog', 'egg', 'fish', 'goat', 'hat', 'ice', 'jug', 'kite',
    'lion', 'moon', 'nest', 'owl', 'pig', 'queen', 'rain', 'sun', 'tree', 'umbrella', 'van',
    'water', 'xray', 'yumyum', 'zigzag'],
  fruit: ['apple', 'banana', 'cherry', 'grapes', 'mango', 'orange', 'pear', 'pineapple',
    'strawberry', 'watermelon'],
  vegetable: ['carrot', 'potato', 'tomato', 'onion', 'peas', 'corn', 'broccoli', 'cabbage',
    'pumpkin', 'cucumber'],
  letters: ['apple', 'ant', 'ball', 'bee', 'cat', 'car', 'dog', 'duck', 'egg', 'elephant', 'fish',
    'frog', 'goat', 'grapes', 'hat', 'horse', 'igloo', 'ice_cream', 'jug', 'jelly', 'kite', 'key',
    'lion', 'leaf', 'moon', 'mouse', 'nest', 'nose', 'owl', 'orange', 'pig', 'pen', 'queen',
    'quilt', 'rabbit', 'rain', 'sun', 'snake', 'tree', 'tiger', 'umbrella', 'unicorn', 'van',
    'violin', 'whale', 'water', 'xylophone', 'xray', 'yak', 'yo_yo', 'zebra', 'zip'],
  characters: ['lion', 'monkey', 'owl', 'bear', 'panda', 'frog', 'rabbit', 'fox', 'unicorn',
    'penguin', 'koala', 'tiger', 'chick', 'elephant'],
  counting: ['star', 'apple', 'ball', 'balloon'],
};

function fail(msg) {
  console.error(`extract: ${msg}`);
  process.exit(1);
}

function loadSprite() {
  let pkgJson;
  try {
    pkgJson = require.resolve('@svgmoji/noto/package.json', { paths: [HERE] });
  } catch (e) {
    fail('@svgmoji/noto is not installed; run "npm install" in tools/pictures first');
  }
  const dir = path.dirname(pkgJson);
  const version = JSON.parse(fs.readFileSync(pkgJson, 'utf8')).version;
  const sprite = fs.readFileSync(path.join(dir, 'sprites', 'all.svg'), 'utf8');
  return { dir, version, sprite };
}

// The sprite is one <svg> holding one nested <svg id="CODE"> per emoji; an
// emoji's element never nests another <svg>, so its end is the next </svg>.
function cutEmoji(sprite, code) {
  for (const id of [code, `${code}-FE0F`]) {
    const at = sprite.indexOf(` id="${id}"`);
    if (at < 0) continue;
    const start = sprite.lastIndexOf('<svg', at);
    const end = sprite.indexOf('</svg>', at);
    if (start < 0 || end < 0 || sprite.slice(start + 4, end).includes('<svg')) {
      fail(`sprite entry ${id} is not a plain <svg> element`);
    }
    return sprite.slice(start, end + 6);
  }
  return null;
}

// nanosvg ignores clip paths, so a clipped detail (a nostril's shadow, say)
// would be drawn whole and spill out of its shape. Such details are small
// shading; leaving them out looks far better than drawing them unclipped.
function dropClipped(body) {
  let out = body.replace(/<g [^>]*clip-path[^>]*>(?:(?!<g[ >])[\s\S])*?<\/g>/g, '');
  out = out.replace(/<(path|ellipse|circle|rect|polygon|g)\b[^>]*clip-path[^>]*\/>/g, '');
  out = out.replace(/<clipPath\b[\s\S]*?<\/clipPath>/g, '');
  if (/clip-path/.test(out)) fail('a clipped element is left that the extractor cannot remove');
  return out;
}

function standalone(svg, code) {
  const open = svg.slice(0, svg.indexOf('>') + 1);
  const viewBox = /viewBox="([^"]+)"/.exec(open);
  if (!viewBox) fail(`emoji ${code} has no viewBox`);
  const body = dropClipped(svg.slice(open.length, svg.length - '</svg>'.length));
  const xlink = body.includes('xlink:') ? ' xmlns:xlink="http://www.w3.org/1999/xlink"' : '';
  return '<?xml version="1.0" encoding="utf-8"?>\n' +
    `<!-- Noto Emoji ${code}, Apache License 2.0; see LICENSE. -->\n` +
    `<svg xmlns="http://www.w3.org/2000/svg"${xlink} viewBox="${viewBox[1]}" width="${SIZE}" height="${SIZE}">` +
    body + '</svg>\n';
}

function main() {
  const { dir, version, sprite } = loadSprite();
  fs.mkdirSync(OUT, { recursive: true });

  for (const [group, names] of Object.entries(USES)) {
    for (const n of names) if (!(n in PICTURES)) fail(`${group} uses "${n}", which has no entry`);
  }
  const index = {};
  const wanted = new Set(Object.keys(PICTURES));
  for (const [name, code] of Object.entries(PICTURES)) {
    if (!/^[a-z0-9_]+$/.test(name)) fail(`picture name "${name}" must be lower-case ascii`);
    let text;
    if (code === 'own') {
      const src = path.join(OWN, `${name}.svg`);
      if (!fs.existsSync(src)) fail(`own drawing ${path.relative(HERE, src)} is missing`);
      text = fs.readFileSync(src, 'utf8');
    } else {
      const svg = cutEmoji(sprite, code);
      if (!svg) fail(`emoji ${code} (for "${name}") is not in @svgmoji/noto ${version}`);
      text = standalone(svg, code);
    }
    fs.writeFileSync(path.join(OUT, `${name}.svg`), text);
    index[name] = {
      source: code === 'own' ? 'own' : `noto-emoji ${code}`,
      uses: Object.keys(USES).filter((g) => USES[g].includes(name)),
    };
  }

  // Pictures a previous table had: gone from the table, gone from the folder.
  for (const f of fs.readdirSync(OUT)) {
    if (f.endsWith('.svg') && !wanted.has(f.slice(0, -4))) fs.unlinkSync(path.join(OUT, f));
  }
  fs.writeFileSync(path.join(OUT, 'index.json'), JSON.stringify(index, null, 1) + '\n');
  writeLicense(dir, version);
  console.log(`extract: wrote ${wanted.size} pictures to ${path.relative(process.cwd(), OUT) || OUT}`);
}

function wrap(text, width) {
  const lines = [''];
  for (const word of text.split(' ')) {
    const last = lines.length - 1;
    if (lines[last] && lines[last].length + 1 + word.length > width) lines.push(word);
    else lines[last] = lines[last] ? `${lines[last]} ${word}` : word;
  }
  return lines;
}

function writeLicense(dir, version) {
  const own = Object.keys(PICTURES).filter((n) => PICTURES[n] === 'own').map((n) => `${n}.svg`);
  const apache = ['/usr/share/common-licenses/Apache-2.0', path.join(HERE, 'APACHE-2.0.txt')]
    .find((p) => fs.existsSync(p));
  if (!apache) fail('cannot find the Apache License 2.0 text to copy beside the pictures');
  const svgmoji = fs.readFileSync(path.join(dir, 'LICENSE'), 'utf8').trim();
  const text = [
    'Pictures in this folder',
    '=======================',
    '',
    'Most pictures here are the emoji artwork of the Noto Emoji project',
    '(by Google and the Noto Emoji contributors), licensed under the Apache',
    'License, Version 2.0, whose full text follows below. They were taken from',
    `the SVG sprite sheet of the npm package @svgmoji/noto ${version} and cut`,
    'into one file per picture; apart from that cutting (and a default size)',
    'they are unchanged. Each such file names its emoji code point in a comment',
    'at its top.',
    '',
    'These files are the project\'s own drawings (MIT, like the project):',
    ...wrap(own.join(', '), 72).map((l) => '  ' + l),
    '',
    'yak.svg is the Noto bison emoji, used for a yak.',
    '',
    'The @svgmoji/noto package, which carried the artwork, is under this licence:',
    '',
    svgmoji.replace(/^(?=.)/gm, '    '),
    '',
    '----------------------------------------------------------------------------',
    '',
    fs.readFileSync(apache, 'utf8').trim(),
    '',
  ].join('\n');
  fs.writeFileSync(path.join(OUT, 'LICENSE'), text);
}

main();
