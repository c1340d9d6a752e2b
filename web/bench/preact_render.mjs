// The peer of bench/view_render_bench: Preact builds the same 250 rows of 12 nodes
// (row, number, icon, a column of two texts, badge, spacer, button with its label,
// a stateful chevron component) and renders them to HTML with renderToString.
// The benchmark starts it once and sends one line per iteration, "render N" with the
// highlighted row; it answers with the nanoseconds that render took, the size of the
// HTML and the CPU nanoseconds the process spent on it (its collector's threads
// included), so the pipe between the two is not timed.
import { createInterface } from 'node:readline';
import { h } from 'preact';
import { useState } from 'preact/hooks';
import { renderToString } from 'preact-render-to-string';

function Chevron() {
  const [expanded] = useState(false);
  return h('span', { class: 'sym', 'aria-hidden': 'true' }, expanded ? 'expand_more' : 'chevron_right');
}

function Row({ index, highlighted }) {
  return h('div', { class: 'h', style: 'gap:10px;padding:8px 16px 8px 16px;', 'data-id': `r/sc0/lv0/#row-${index}` },
    h('span', { class: 't', style: 'font-variant-numeric:tabular-nums;' }, String(index + 1)),
    h('span', { class: 'sym', 'aria-hidden': 'true', style: 'color:rgb(255,107,74);' }, index % 2 ? 'calendar_today' : 'schedule'),
    h('div', { class: 'v', style: 'gap:2px;align-items:flex-start;' },
      h('span', { class: 't', style: 'font-size:17px;font-weight:600;' }, `Class ${index}`),
      h('span', { class: 't', style: 'font-size:13px;color:rgb(142,142,147);' }, `Room ${100 + index}`)),
    h('span', { class: 't', style: 'padding:6px 6px 6px 6px;background:rgb(229,229,234);border-radius:9999px;' },
      index === highlighted ? 'Now' : 'Later'),
    h('div', { class: 'sp' }),
    h('button', { class: 'btn btn-plain', type: 'button', 'data-id': `r/sc0/lv0/#row-${index}/bt5` },
      h('span', { class: 't' }, 'Open')),
    h(Chevron, null));
}

function Screen({ highlighted }) {
  const rows = [];
  for (let index = 0; index < 250; index += 1) rows.push(h(Row, { key: index, index, highlighted }));
  return h('div', { class: 'sc sc-v', 'data-id': 'r/sc0' }, h('div', { class: 'scc v' }, h('div', { class: 'v', style: 'gap:0px;' }, rows)));
}

const lines = createInterface({ input: process.stdin });
for await (const line of lines) {
  const [command, value] = line.split(' ');
  if (command !== 'render') break;
  const cpuBefore = process.cpuUsage();
  const started = process.hrtime.bigint();
  const html = renderToString(h(Screen, { highlighted: Number(value) }));
  const elapsed = process.hrtime.bigint() - started;
  const cpu = process.cpuUsage(cpuBefore);
  process.stdout.write(`${elapsed} ${html.length} ${(cpu.user + cpu.system) * 1000}\n`);
}
