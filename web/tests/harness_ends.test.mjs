// The programs the harness starts end with the test process however it ends: on its own,
// by ctest's time-out (SIGTERM, then SIGKILL), by Ctrl-C (SIGINT), or killed outright.
import { execFileSync, spawn } from 'node:child_process';
import { readFileSync, rmSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { createInterface } from 'node:readline';
import { after, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { eventually } from './page_waits.mjs';

const here = dirname(fileURLToPath(import.meta.url));

// The command line of a live process, or none once it has ended (a zombie has ended).
function commandLineOf(pid) {
  try {
    const state = readFileSync(`/proc/${pid}/stat`, 'utf8').replace(/^.*\) /s, '')[0];
    if (state === 'Z') return null;
    return readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0')[0];
  } catch {
    return null;
  }
}

// Starts a test process of its own through the harness, alone or under a runner of its own, as
// node --test runs each file in a process under it, and answers what it started.
async function startTestProcess(underRunner) {
  const testProcess = [process.execPath, join(here, 'harness_left_running.mjs')];
  // The shell stays the test process's parent: it has more to run after it.
  const child = underRunner
    ? spawn('sh', ['-c', '"$0" "$1"; exit $?', ...testProcess], { stdio: ['ignore', 'pipe', 'inherit'] })
    : spawn(testProcess[0], testProcess.slice(1), { stdio: ['ignore', 'pipe', 'inherit'] });
  const ended = new Promise((resolve) => child.on('exit', resolve));
  const line = await new Promise((resolve, reject) => {
    createInterface({ input: child.stdout }).on('line', (text) => {
      const json = text.indexOf('{"programs"');
      if (json >= 0) resolve(text.slice(json));
    });
    child.once('exit', (code, signal) => reject(new Error(`the test process ended with ${code ?? signal} before it started its programs`)));
  });
  return { child, ended, started: JSON.parse(line) };
}

describe('the programs the harness started', () => {
  const leftovers = [];
  after(() => {
    for (const { folders, database } of leftovers) {
      for (const folder of folders) rmSync(folder, { recursive: true, force: true });
      const owner = execFileSync(process.env.QUORVEL_LOCAL_POSTGRES, { encoding: 'utf8' }).trim();
      execFileSync('psql', [owner, '-qc', `drop database if exists ${database} with (force)`]);
    }
  });

  const cases = [
    { signal: 'SIGKILL', underRunner: false },
    { signal: 'SIGTERM', underRunner: false },
    { signal: 'SIGINT', underRunner: false },
    { signal: 'SIGKILL', underRunner: true },
  ];
  for (const { signal, underRunner } of cases) {
    it(`end when ${underRunner ? 'the test runner above the test process' : 'the test process'} is ended by ${signal}`, async () => {
      const { child, ended, started } = await startTestProcess(underRunner);
      leftovers.push(started);
      for (const { pid, program } of started.programs) assert.equal(commandLineOf(pid), program, `pid ${pid} is not ${program}`);
      child.kill(signal);
      await ended;
      await eventually(() => started.programs.filter(({ pid }) => commandLineOf(pid) !== null).map(({ program }) => program),
        (running) => running.length === 0, `still running after ${signal} of the test process`);
    });
  }
});
