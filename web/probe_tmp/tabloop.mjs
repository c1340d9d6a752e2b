import { writeFileSync } from 'node:fs';
import { startBackend, startDevice } from '../tests/app_harness.mjs';
import { startBrowser } from '../tests/fixture.mjs';
const backend = await startBackend();
const device = await startDevice(backend, { signedInAs: 'bench@example.com', yearOfData: true, now: '2025-03-10T11:00:00Z' });
const browser = await startBrowser({ width: 1200, height: 800 });
try {
  const page = await browser.context.newPage();
  const address = await device.start();
  await page.goto(address);
  await page.waitForFunction(() => document.body.textContent.includes('In class'));
  const buttons = ['nav [role="tab"][data-value="calendar"]', 'nav [role="tab"][data-value="today"]'];
  for (let i = 0; i < 6; i++) { await page.click(buttons[i % 2]); await page.waitForTimeout(150); }
  writeFileSync('/tmp/quorvel.pid', String(device.pid()));
  await page.waitForTimeout(500);
  for (let i = 0; i < Number(process.env.N || 60); i++) {
    await page.evaluate((sel) => document.querySelector(sel).click(), buttons[i % 2]);
    await page.waitForTimeout(60);
  }
} finally { await browser.stop(); await device.dispose(); await backend.stop(); }
