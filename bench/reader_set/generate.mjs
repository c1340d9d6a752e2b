// Renders the reader set: timetables, exam calendars and posters built from seeded
// data, drawn by headless Chromium the way schools, apps and societies print them,
// each PNG with its truth (the fields the readers should give) beside it in JSON.
//
//   node bench/reader_set/generate.mjs OUTPUT_FOLDER [SEEDS_JSON]
//
// SEEDS_JSON, shaped as seeds.json beside this file, draws a set of other pages to
// tune on (`reader_bench --reader_set=OUTPUT_FOLDER` reads it).
//
// Two parts come from two seeds: one to tune the readers on, one kept aside to
// measure them on. The phone photos of the pages are made by reader_set_photos.
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import { languages } from './languages.mjs';

const here = dirname(fileURLToPath(import.meta.url));
// playwright-core is the page's pinned package (web/package-lock.json).
const { chromium } = createRequire(join(here, '../../web/package.json'))('playwright-core');
const seeds = JSON.parse(readFileSync(process.argv[3] ?? join(here, 'seeds.json'), 'utf8'));
const output = process.argv[2];
if (!output) throw new Error('usage: generate.mjs OUTPUT_FOLDER [SEEDS_JSON]');

function randomOf(seed) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  return {
    next,
    int: (low, high) => low + Math.floor(next() * (high - low + 1)),
    pick: (list) => list[Math.floor(next() * list.length)],
    chance: (share) => next() < share,
  };
}

const fonts = ['DejaVu Sans', 'Liberation Sans', 'Liberation Serif', 'Carlito', 'Open Sans', 'Roboto', 'Lato',
  'DejaVu Serif'];
// Handwriting-like and rounded faces, as a student's own list or a phone app prints them.
const casualFonts = ['Comic Neue', 'Comfortaa'];
// Bands of colour behind whole rows, light and strong.
const rowBands = ['#f1f5f9', '#eef6ee', '#f5f0e6', '#fde68a', '#bfdbfe', '#fecaca', '#c7d2fe'];
const teachers = ['Dr. Weber', 'Prof. Martin', 'Dr. Rossi', 'Prof. Silva', 'Dr. García', 'Prof. Puig', 'Dr. Smith',
  'Prof. Dubois'];
const inks = ['#111111', '#1f2a5a', '#334155', '#3b0d0d'];
const pastels = ['#ffd6a5', '#caffbf', '#9bf6ff', '#bdb2ff', '#ffc6ff', '#fdffb6', '#e2ece9', '#ffadad'];
const strong = ['#1d4ed8', '#047857', '#b91c1c', '#7c3aed', '#c2410c', '#0f766e'];
const languageCodes = Object.keys(languages);

const pad = (n) => String(n).padStart(2, '0');
const clock = (minutes) => `${pad(Math.floor(minutes / 60))}:${pad(minutes % 60)}`;
const escape = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;');

// The printed form of a time of day.
function printedTime(minutes, form) {
  const hours = Math.floor(minutes / 60);
  const rest = minutes % 60;
  switch (form) {
    case 'h': return `${hours}h${pad(rest)}`;
    case 'dot': return `${pad(hours)}.${pad(rest)}`;
    case 'twelve': return `${(hours + 11) % 12 + 1}:${pad(rest)} ${hours < 12 ? 'AM' : 'PM'}`;
    default: return clock(minutes);
  }
}
const printedRange = (start, end, form) => `${printedTime(start, form)} – ${printedTime(end, form)}`;

function pageStyle(random, extra = '', casual = false) {
  const font = casual ? random.pick(casualFonts) : random.pick(fonts);
  const ink = random.pick(inks);
  return `<style>
    * { box-sizing: border-box; }
    body { margin: 0; padding: 36px; background: #fff; color: ${ink}; font-family: '${font}'; font-size: 17px; }
    h1 { font-size: 28px; margin: 0 0 22px; }
    ${extra}
  </style>`;
}

// Classes on the weekdays, none overlapping within a day.
function weekOfClasses(random, language, slot) {
  const classes = [];
  const count = random.int(5, 9);
  const subjects = [...language.subjects].sort(() => random.next() - 0.5);
  for (let index = 0; index < count * 3 && classes.length < count; ++index) {
    const day = random.int(0, 4);
    const start = 8 * 60 + random.int(0, (18 - 8) * 60 / slot - 3) * slot;
    const end = start + random.pick(slot === 30 ? [60, 90, 120] : [60, 120, 180]);
    if (classes.some((c) => c.day === day && c.start < end && start < c.end)) continue;
    if (end > 18 * 60) continue;
    classes.push({ day, start, end, subject: subjects[classes.length], room: random.pick(language.rooms),
      type: random.pick(language.types), teacher: random.pick(teachers) });
  }
  return classes.sort((a, b) => a.day - b.day || a.start - b.start);
}

function cellLines(item, options) {
  const lines = [`<b>${escape(item.subject)}</b>`];
  if (options.teachers) lines.push(`<i>${escape(item.teacher)}</i>`);
  if (options.timesInCells) lines.push(printedRange(item.start, item.end, options.timeForm));
  if (options.joinedRun) lines.push(`${escape(item.type)} · ${escape(item.room)}`);
  else lines.push(escape(item.room), escape(item.type));
  return lines.join('<br>');
}

// The fill of a class's cell, kept with the class as the colour printed on white
// paper ("#RRGGBB"), for the truth.
function fillOf(random, item, options) {
  if (!options.fills) return '';
  const fill = random.pick(options.fills);
  const channels = [1, 3, 5].map((at) => parseInt(fill.slice(at, at + 2), 16));
  const alpha = fill.length === 9 ? parseInt(fill.slice(7, 9), 16) / 255 : 1;
  item.color = `#${channels.map((c) => Math.round(c * alpha + 255 * (1 - alpha)).toString(16).padStart(2, '0')).join('').toUpperCase()}`;
  return ` style="background:${fill}"`;
}

function headerCss(random) {
  const style = random.pick(['plain', 'dark', 'colour']);
  if (style === 'dark') return 'th { background: #1e293b; color: #f8fafc; }';
  if (style === 'colour') return `th { background: ${random.pick(strong)}; color: #ffffff; }`;
  return 'th { background: #ffffff; }';
}

// Days across the top, times down the side; a class spans its rows.
function gridAcross(random, language, classes, options) {
  const slots = [];
  for (let minutes = 8 * 60; minutes < 18 * 60; minutes += options.slot) slots.push(minutes);
  const covered = new Set();
  const rows = slots.map((slotStart, row) => {
    const label = options.rangeLabels ? printedRange(slotStart, slotStart + options.slot, options.timeForm)
      : printedTime(slotStart, options.timeForm);
    let cells = `<td class="axis">${label}</td>`;
    for (let day = 0; day < 5; ++day) {
      if (covered.has(`${day}/${row}`)) continue;
      const item = classes.find((c) => c.day === day && c.start === slotStart);
      if (!item) {
        cells += '<td></td>';
        continue;
      }
      const span = (item.end - item.start) / options.slot;
      for (let more = 1; more < span; ++more) covered.add(`${day}/${row + more}`);
      cells += `<td rowspan="${span}" class="class"${fillOf(random, item, options)}>${cellLines(item, options)}</td>`;
    }
    return `<tr>${cells}</tr>`;
  });
  const days = language.days.slice(0, 5).map((name, day) => `<th>${options.shortDays ? language.shortDays[day] : name}</th>`);
  const border = options.ruled ? '1.5px solid #555' : 'none';
  const zebra = options.zebra ? `tr:nth-child(even) td { background-color: ${random.pick(rowBands)}; }` : '';
  return pageStyle(random, `table { border-collapse: collapse; }
    td, th { border: ${border}; padding: 6px 10px; vertical-align: top; width: 210px; height: ${options.slot === 30 ? 34 : 58}px; }
    td.axis { width: 130px; color: ${random.pick(['#475569', 'inherit'])}; } ${headerCss(random)} ${zebra}`) +
    `<h1>${escape(language.timetableTitle)}</h1><table><tr><th>${escape(language.time)}</th>${days.join('')}</tr>${rows.join('')}</table>`;
}

// Days down the side, hours across the top; a class spans its columns.
function gridDown(random, language, classes, options) {
  const hours = [];
  for (let minutes = 8 * 60; minutes < 18 * 60; minutes += 60) hours.push(minutes);
  const rows = language.days.slice(0, 5).map((name, day) => {
    let cells = `<th>${escape(name)}</th>`;
    for (let at = 0; at < hours.length;) {
      const item = classes.find((c) => c.day === day && c.start === hours[at]);
      if (!item) {
        cells += '<td></td>';
        ++at;
        continue;
      }
      const span = (item.end - item.start) / 60;
      cells += `<td colspan="${span}"${fillOf(random, item, options)}>${cellLines(item, options)}</td>`;
      at += span;
    }
    return `<tr>${cells}</tr>`;
  });
  const header = hours.map((minutes) => `<th>${printedTime(minutes, options.timeForm)}</th>`).join('');
  const border = options.ruled ? '1.5px solid #555' : 'none';
  return pageStyle(random, `table { border-collapse: collapse; font-size: 15px; }
    td, th { border: ${border}; padding: 6px 8px; vertical-align: top; width: 120px; height: 92px; } th { height: 40px; }
    ${headerCss(random)}`) +
    `<h1>${escape(language.timetableTitle)}</h1><table><tr><th></th>${header}</tr>${rows.join('')}</table>`;
}

// A heading per day, then one line per class.
function dayList(random, language, classes, options) {
  let body = `<h1>${escape(language.timetableTitle)}</h1>`;
  for (let day = 0; day < 5; ++day) {
    const items = classes.filter((c) => c.day === day);
    if (items.length === 0) continue;
    body += `<h2>${escape(language.days[day])}</h2>`;
    for (const item of items) {
      body += `<p>${printedRange(item.start, item.end, options.timeForm)}&nbsp;&nbsp; <b>${escape(item.subject)}</b>, ` +
        `${escape(item.room)}, ${escape(item.type)}</p>`;
    }
  }
  return pageStyle(random, 'h2 { font-size: 21px; margin: 22px 0 8px; } p { margin: 6px 0 6px 12px; } body { width: 1100px; }',
    options.casual) + body;
}

// Phone-app cards: the time on one line, the subject under it, then room and type.
function cards(random, language, classes, options) {
  let body = '';
  for (let day = 0; day < 5; ++day) {
    const items = classes.filter((c) => c.day === day);
    if (items.length === 0) continue;
    body += `<h2>${escape(language.days[day])}</h2>`;
    for (const item of items) {
      body += `<div class="card" style="border-left-color:${random.pick(strong)}"><div class="time">` +
        `${printedRange(item.start, item.end, options.timeForm)}</div><div class="subject">${escape(item.subject)}</div>` +
        `<div>${escape(item.room)} · ${escape(item.type)}</div></div>`;
    }
  }
  return pageStyle(random, `body { width: 760px; background: #f3f4f6; }
    h2 { font-size: 22px; margin: 24px 0 10px; }
    .card { background: #fff; border-radius: 14px; border-left: 10px solid; padding: 12px 18px; margin: 10px 0; box-shadow: 0 1px 4px #0002; }
    .time { font-size: 15px; opacity: 0.8; } .subject { font-size: 21px; font-weight: bold; margin: 4px 0; }`, options.casual) + body;
}

const timetableLayouts = { gridAcross, gridDown, dayList, cards };

function timetablePage(random, index) {
  // Layouts in turn, and each with a different language on the next round.
  const code = languageCodes[(index + Math.floor(index / 4)) % languageCodes.length];
  const language = languages[code];
  const layout = Object.keys(timetableLayouts)[index % 4];
  const options = {
    slot: layout === 'gridAcross' && random.chance(0.4) ? 30 : 60,
    timeForm: random.pick(layout === 'dayList' ? ['colon', 'twelve', 'twelve', 'h'] : ['colon', 'colon', 'h', 'dot', 'twelve']),
    ruled: random.chance(0.7),
    zebra: random.chance(0.3),
    fills: random.chance(0.5) ? (random.chance(0.7) ? pastels : strong.map((c) => `${c}33`)) : null,
    timesInCells: random.chance(0.4),
    joinedRun: random.chance(0.4),
    rangeLabels: random.chance(0.3),
    shortDays: random.chance(0.3),
    teachers: random.chance(0.4),
    casual: random.chance(0.5),
  };
  const classes = weekOfClasses(random, language, options.slot);
  const html = timetableLayouts[layout](random, language, classes, options);
  const truth = classes.map((c) => ({ day: c.day, start: clock(c.start), end: clock(c.end), subject: c.subject,
    room: c.room, type: c.type, color: c.color ?? null }));
  return { name: `timetable-${index}-${code}-${layout}`, language: language.tesseract, html, truth: { classes: truth } };
}

function printedDate(random, language, date, form) {
  const [year, month, day] = date;
  const weekday = language.days[(new Date(Date.UTC(year, month - 1, day)).getUTCDay() + 6) % 7];
  switch (form) {
    case 'iso': return `${year}-${pad(month)}-${pad(day)}`;
    case 'dots': return `${pad(day)}.${pad(month)}.${year}`;
    case 'slashes': return `${weekday.slice(0, 3)} ${pad(day)}/${pad(month)}/${year}`;
    case 'yearless': return `${pad(day)}/${pad(month)}`;
    default: return language.longDate(weekday, day, language.months[month - 1], year);
  }
}

function examPage(random, index) {
  const code = languageCodes[(index + 3) % languageCodes.length];
  const language = languages[code];
  const year = random.pick([2026, 2027]);
  const month = random.int(1, 12);
  const dateForm = ['iso', 'dots', 'slashes', 'long', 'yearless'][index % 5];
  const timeForm = random.pick(['colon', 'colon', 'h', 'dot', 'twelve']);
  const withCode = random.chance(0.6);
  const withType = random.chance(0.6);
  const ruled = random.chance(0.6);
  const exams = [];
  const subjects = [...language.subjects].sort(() => random.next() - 0.5);
  const days = [...Array(26).keys()].map((d) => d + 2).sort(() => random.next() - 0.5).slice(0, random.int(4, 8)).sort((a, b) => a - b);
  for (const [row, day] of days.entries()) {
    const start = random.int(16, 32) * 30;
    const timed = random.chance(0.9);
    exams.push({ date: [year, month, day], start: timed ? start : null, end: timed ? start + random.pick([60, 90, 120, 180]) : null,
      code: withCode ? `${subjects[row].normalize('NFD').replace(/[^A-Za-z]/g, '').slice(0, 3).toUpperCase()}${random.int(100, 499)}` : '',
      subject: subjects[row], type: withType ? random.pick(language.examTypes) : '', room: random.pick(language.rooms) });
  }
  const columns = ['date', 'time', ...(withCode ? ['code'] : []), 'subject', ...(withType ? ['type'] : []), 'room'];
  const header = columns.map((column) => `<th>${escape(language.examHeader[column])}</th>`).join('');
  const rows = exams.map((exam) => `<tr>${columns.map((column) => {
    if (column === 'date') return `<td>${escape(printedDate(random, language, exam.date, dateForm))}</td>`;
    if (column === 'time') return `<td>${exam.start === null ? '' : printedRange(exam.start, exam.end, timeForm)}</td>`;
    return `<td>${escape(exam[column])}</td>`;
  }).join('')}</tr>`).join('');
  const border = ruled ? '1.5px solid #555' : 'none';
  const zebra = random.chance(0.4) ? `tr:nth-child(even) td { background: ${random.pick(['#f1f5f9', '#eef6ee', '#fdf2e9'])}; }` : '';
  const title = dateForm === 'yearless' || random.chance(0.3) ? language.examSession(language.months[month - 1], year) : language.examTitle;
  const html = pageStyle(random, `table { border-collapse: collapse; } td, th { border: ${border}; padding: 9px 14px; text-align: left; }
    ${headerCss(random)} ${zebra}`) + `<h1>${escape(title)}</h1><table><tr>${header}</tr>${rows}</table>`;
  const truth = exams.map((exam) => ({ date: `${exam.date[0]}-${pad(exam.date[1])}-${pad(exam.date[2])}`,
    start: exam.start === null ? null : clock(exam.start), end: exam.end === null ? null : clock(exam.end),
    code: exam.code, subject: exam.subject, type: exam.type, room: exam.room }));
  return { name: `exam-${index}-${code}-${dateForm}`, language: language.tesseract, html, truth: { exams: truth } };
}

function posterPage(random, index) {
  const code = languageCodes[(index + 5) % languageCodes.length];
  const language = languages[code];
  const today = [2027, random.int(1, 9), random.int(1, 28)];
  const when = new Date(Date.UTC(today[0], today[1] - 1, today[2] + random.int(3, 60)));
  const date = [when.getUTCFullYear(), when.getUTCMonth() + 1, when.getUTCDate()];
  const weekday = language.days[(when.getUTCDay() + 6) % 7];
  const withYear = random.chance(0.6);
  const start = random.int(20, 40) * 30;
  const end = start + random.pick([90, 120, 180]);
  const timeForm = random.pick(['colon', 'h', 'twelve', 'colon']);
  const titleLines = random.pick(language.posterTitles);
  const place = random.pick(language.rooms);
  const band = random.chance(0.5) ? random.pick(strong) : null;
  const url = `www.${random.pick(['campus', 'events', 'union'])}${random.int(1, 99)}.example.org`;
  const html = pageStyle(random, `body { width: 1100px; height: 1500px; position: relative; }
    .title { font-size: ${random.int(64, 88)}px; font-weight: 800; line-height: 1.1; padding: 40px;
             ${band ? `background: ${band}; color: #fff;` : ''} }
    .info { font-size: 34px; margin: 36px 40px; } .text { font-size: 24px; margin: 60px 40px; } .link { font-size: 24px; position: absolute; bottom: 60px; left: 76px; }`) +
    `<div class="title">${titleLines.map(escape).join('<br>')}</div>` +
    `<div class="info">${escape(language.longDate(weekday, date[2], language.months[date[1] - 1], withYear ? date[0] : null))}</div>` +
    `<div class="info">${printedRange(start, end, timeForm)}</div>` +
    `<div class="info">${escape(language.place)} ${escape(place)}</div>` +
    `<div class="text">${escape(language.posterText)}</div><div class="link">${url}</div>`;
  const truth = { today: `${today[0]}-${pad(today[1])}-${pad(today[2])}`, title: titleLines.join(' '),
    date: `${date[0]}-${pad(date[1])}-${pad(date[2])}`, start: clock(start), end: clock(end), location: place, url };
  return { name: `poster-${index}-${code}`, language: language.tesseract, html, truth };
}

const readers = { timetable: timetablePage, exam: examPage, poster: posterPage };

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--font-render-hinting=none'] });
const page = await browser.newPage({ viewport: { width: 1500, height: 1000 } });
const manifest = [];
for (const [part, seed] of [['tuning', seeds.tuning], ['kept-aside', seeds.keptAside]]) {
  rmSync(join(output, part), { recursive: true, force: true });
  mkdirSync(join(output, part), { recursive: true });
  for (const [reader, make] of Object.entries(readers)) {
    for (let index = 0; index < seeds.pages[reader]; ++index) {
      const random = randomOf(seed * 7919 + index * 104729 + reader.length * 15485863);
      const made = make(random, index);
      await page.setContent(`<!doctype html><html><head><meta charset="utf-8"></head><body>${made.html}</body></html>`);
      await page.evaluate(() => document.fonts.ready);
      const file = join(part, `${made.name}.png`);
      await page.screenshot({ path: join(output, file), fullPage: true });
      manifest.push({ part, reader, name: made.name, picture: file, language: made.language,
        photoSeed: seed + index * 31 + reader.length, truth: made.truth });
    }
  }
}
await browser.close();
writeFileSync(join(output, 'manifest.json'), JSON.stringify(manifest, null, 1));
console.log(`${manifest.length} pages in ${output}`);
