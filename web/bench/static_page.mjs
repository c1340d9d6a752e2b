// The browser's own limit for the app's start: the same first complete page served as
// static HTML and CSS, with the page's own style sheet and fonts and no script, from a
// server on 127.0.0.1 that keeps every answer in memory. Each start gets a path of its
// own, as each run of the app has its own token, so no start finds the last one's files
// in the browser's cache.
import { createServer } from 'node:http';
import { randomBytes } from 'node:crypto';
import { readdirSync, readFileSync } from 'node:fs';

// The page's document once complete, without its scripts: what the host's frames built.
export async function capturedDocument(page) {
  return page.evaluate(() => {
    const copy = document.documentElement.cloneNode(true);
    for (const script of copy.querySelectorAll('script')) script.remove();
    return `<!doctype html>\n${copy.outerHTML}`;
  });
}

// `files`: name under the page's path (as the page names it) to { type, body }.
export async function serveStaticPage(files) {
  const server = createServer((request, response) => {
    const name = request.url.replace(/^\/[0-9a-f]+\//, '');
    const file = files[name];
    if (!file) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': file.type, 'Content-Length': file.body.length, 'Cache-Control': 'no-store' });
    response.end(file.body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    // A new address for every start.
    address: () => `http://127.0.0.1:${server.address().port}/${randomBytes(8).toString('hex')}/`,
    stop: () => new Promise((resolve) => server.close(resolve)),
  };
}

// The files the page loads besides its document, fetched from the app's own host.
export async function pageFilesOf(address, names) {
  const files = {};
  for (const name of names) {
    const answer = await fetch(new URL(name, address));
    if (!answer.ok) throw new Error(`the host did not serve ${name}: ${answer.status}`);
    files[name] = { type: answer.headers.get('content-type'), body: Buffer.from(await answer.arrayBuffer()) };
  }
  return files;
}

const commandOf = (pid) => {
  try {
    // Chromium rewrites its processes' titles, so the arguments need not be apart.
    return readFileSync(`/proc/${pid}/cmdline`, 'utf8').replaceAll('\0', ' ');
  } catch {
    return '';
  }
};
const residentKilobytes = (pid) => {
  try {
    return Number(readFileSync(`/proc/${pid}/status`, 'utf8').match(/VmRSS:\s+(\d+) kB/)[1]);
  } catch {
    return 0;
  }
};

// The resident memory in MB of the browser's largest renderer of web pages: the one that holds the
// page (a browser keeps a spare, empty one besides).
export function pageRendererMegabytes(browser) {
  const renderers = readdirSync('/proc').filter((name) => /^\d+$/.test(name)).filter((pid) => {
    const command = commandOf(pid);
    // The browser's own pages (its web UI) run in renderers of their own.
    return command.includes('--type=renderer') && command.includes(`--user-data-dir=${browser.profile} `) && !command.includes('--top-chrome-webui');
  });
  if (renderers.length === 0) throw new Error(`no renderer runs with the profile ${browser.profile}`);
  return Math.max(...renderers.map(residentKilobytes)) / 1024;
}
