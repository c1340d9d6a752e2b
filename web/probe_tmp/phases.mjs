import { startBackend, startDevice } from '../tests/app_harness.mjs';
import { startBrowser } from '../tests/fixture.mjs';
const backend = await startBackend();
const device = await startDevice(backend, { signedInAs: 'bench@example.com', yearOfData: true, now: '2025-03-10T11:00:00Z' });
const browser = await startBrowser({ width: 1200, height: 800 });
const mode = process.env.MODE || 'tab';
try {
  const page = await browser.context.newPage();
  const address = await device.start();
  await page.goto(address);
  await page.waitForFunction(() => document.body.textContent.includes('In class'));
  if (mode === 'card') { await page.click('nav [role="tab"][data-value="schedule"]'); await page.waitForSelector('.tab-page button[aria-label*=" to "]'); }
  await page.waitForTimeout(500);
  const result = await page.evaluate(async ({ mode, n }) => {
    const socket = window.__quorvelConnection.socket;
    const rows = [];
    const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
    for (let i = 0; i < n; i++) {
      const msgs = [];
      const onMsg = (e) => msgs.push({ arrive: e.timeStamp, applied: performance.now(), size: e.data.length });
      socket.addEventListener('message', onMsg);
      const start = performance.now();
      let target, check;
      if (mode === 'tab') {
        target = document.querySelector(i % 2 ? 'nav [role="tab"][data-value="today"]' : 'nav [role="tab"][data-value="calendar"]');
        const before = document.querySelector('.tab-page').textContent;
        check = () => document.querySelector('.tab-page').textContent !== before;
      } else {
        target = document.querySelector('.tab-page button[aria-label*=" to "]');
        check = () => document.body.textContent.includes('Delete class');
      }
      const done = new Promise((resolve) => { const o = new MutationObserver(() => { if (check()) { o.disconnect(); resolve(performance.now()); } }); o.observe(document.body, { childList: true, subtree: true, characterData: true, attributes: true }); });
      target.click();
      const end = await done;
      await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
      const painted = performance.now();
      socket.removeEventListener('message', onMsg);
      rows.push({ total: end - start, msgs: msgs.map((m) => [m.arrive - start, m.applied - m.arrive, m.size]), paint: painted - start });
      if (mode === 'card') { [...document.querySelectorAll('button[aria-label="Close"]')].find((b) => b.getClientRects().length).click(); await sleep(500); } else await sleep(80);
    }
    return rows;
  }, { mode, n: Number(process.env.N || 40) });
  const med = (a) => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)].toFixed(1); };
  const p95 = (a) => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length * 0.95)].toFixed(1); };
  console.log('total', med(result.map((r) => r.total)), 'p95', p95(result.map((r) => r.total)), 'paint', med(result.map((r) => r.paint)));
  console.log('first arrive', med(result.map((r) => r.msgs[0]?.[0] ?? 0)), 'first apply', med(result.map((r) => r.msgs[0]?.[1] ?? 0)), 'size', med(result.map((r) => r.msgs[0]?.[2] ?? 0)));
  for (const r of result.slice(0, 8)) console.log(r.total.toFixed(1), JSON.stringify(r.msgs.map((m) => m.map((x) => Math.round(x * 10) / 10))));
} finally { await browser.stop(); await device.dispose(); await backend.stop(); }
