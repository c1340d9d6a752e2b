// What a browser test prints when Chromium's renderer crashes ("Target crashed"), which
// otherwise leaves only that phrase: the last lines of the log all its processes write,
// the crash dumps it wrote, the room left where its shared memory lives, and the memory of its
// renderers over the last minute, sampled once a second.
//
//   const report = watchCrashes(profile, args);  // before the launch: its arguments
//   const context = await chromium.launchPersistentContext(profile, { ...report.launchOptions, ... });
//   report.watch(context);                       // every page of the context reports its crash
//   ...
//   report.stop();
import { existsSync, mkdirSync, readdirSync, readFileSync, statfsSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const keptLogLines = 200;
const sampleEveryMs = 1000;
const keptSamples = 60;

// The browser's descendants (zygotes, renderers, the GPU and utility processes) with their kind
// and resident memory in MB, found from the browser process that holds the profile folder.
function processesOf(profile) {
  const all = [];
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      // Chromium rewrites its processes' titles: their arguments are joined by spaces.
      const command = readFileSync(`/proc/${name}/cmdline`, 'utf8').split(/[\0 ]/);
      const parent = Number(readFileSync(`/proc/${name}/stat`, 'utf8').replace(/^.*\) /s, '').split(' ')[1]);
      const resident = readFileSync(`/proc/${name}/status`, 'utf8').match(/^VmRSS:\s+(\d+) kB/m);
      all.push({ pid: Number(name), parent, command, rssMb: resident ? Math.round(Number(resident[1]) / 1024) : 0 });
    } catch {
      // A process that ended while the folder was read.
    }
  }
  const browser = all.find(({ command }) => command.includes(`--user-data-dir=${profile}`) && !command.some((part) => part.startsWith('--type=')));
  if (!browser) return [];
  const family = [browser];
  for (let added = true; added;) {
    added = false;
    for (const each of all) {
      if (family.includes(each) || !family.some(({ pid }) => pid === each.parent)) continue;
      family.push(each);
      added = true;
    }
  }
  return family.map(({ pid, command, rssMb }) => ({
    pid, rssMb, command, kind: (command.find((part) => part.startsWith('--type=')) ?? '--type=browser').slice('--type='.length),
  }));
}

function roomIn(folder) {
  try {
    const { bsize, blocks, bavail } = statfsSync(folder);
    return `${folder}: ${Math.round((bavail * bsize) / 2 ** 20)} MB free of ${Math.round((blocks * bsize) / 2 ** 20)} MB`;
  } catch (error) {
    return `${folder}: ${error.message}`;
  }
}

function dumpsIn(folder) {
  if (!existsSync(folder)) return [];
  const found = [];
  const walk = (at) => {
    for (const entry of readdirSync(at, { withFileTypes: true })) {
      const path = join(at, entry.name);
      if (entry.isDirectory()) walk(path);
      else if (/\.dmp$/.test(entry.name)) found.push(`${path} (${statSync(path).size} bytes)`);
    }
  };
  walk(folder);
  return found;
}

function lastLines(file) {
  try {
    return readFileSync(file, 'utf8').split('\n').filter(Boolean).slice(-keptLogLines);
  } catch (error) {
    return [`(no log: ${error.message})`];
  }
}

// `args`: the browser's own arguments, to which the report adds its log's and dumps'.
export function watchCrashes(profile, args) {
  const dumps = join(profile, 'crash-dumps');
  mkdirSync(dumps, { recursive: true });
  const logFile = join(profile, 'chromium.log');
  const samples = [];
  const sampler = setInterval(() => {
    const renderers = processesOf(profile).filter(({ kind }) => kind === 'renderer');
    samples.push(`${new Date().toISOString().slice(11, 19)} ${renderers.map(({ pid, rssMb }) => `${pid}:${rssMb}MB`).join(' ')}`);
    samples.splice(0, samples.length - keptSamples);
  }, sampleEveryMs);
  sampler.unref();

  const report = (page) => {
    // Playwright sets it, and the distribution's launcher where /dev/shm is small: the
    // renderers' shared memory then lives in the temporary folder, on the disk.
    const offShm = processesOf(profile)[0]?.command.includes('--disable-dev-shm-usage');
    return [
      `the browser's renderer crashed on ${page.url()}`,
      `--disable-dev-shm-usage is ${offShm ? 'set' : 'not set'}; ${roomIn('/dev/shm')}; ${roomIn(tmpdir())}`,
      `its processes now: ${processesOf(profile).map(({ pid, kind, rssMb }) => `${kind} ${pid} ${rssMb} MB`).join(', ') || 'none'}`,
      `renderer memory, once a second:\n  ${samples.join('\n  ') || '(no samples)'}`,
      `crash dumps in ${dumps}:\n  ${dumpsIn(dumps).join('\n  ') || '(none)'}`,
      `the last ${keptLogLines} lines of its log ${logFile}:\n  ${lastLines(logFile).join('\n  ')}`,
    ].join('\n');
  };

  return {
    launchOptions: {
      // Every process of the browser logs to the one file; a renderer that dies says why there.
      args: [...args, '--enable-logging', `--log-file=${logFile}`, '--enable-crash-reporter', `--crash-dumps-dir=${dumps}`],
    },
    // Whether a page crashed: its profile, with the log and the dumps, is then kept.
    crashed: false,
    watch(context) {
      const onPage = (page) => page.on('crash', () => {
        this.crashed = true;
        console.error(report(page));
      });
      context.pages().forEach(onPage);
      context.on('page', onPage);
    },
    stop() {
      clearInterval(sampler);
    },
  };
}
