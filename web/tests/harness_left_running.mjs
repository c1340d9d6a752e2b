// A test process that starts the backend and one device through the harness and is then
// ended from outside, as ctest's time-out or a person's Ctrl-C ends one: run as
// `node harness_left_running.mjs`, it prints one JSON line with what it started and waits.
import { dirname } from 'node:path';
import { startBackend, startDevice } from './app_harness.mjs';

const backend = await startBackend();
const device = await startDevice(backend);
console.log(JSON.stringify({
  programs: [{ pid: backend.pid(), program: process.env.QUORVEL_BACKEND_PROGRAM }, { pid: device.pid(), program: process.env.QUORVEL_PROGRAM }],
  folders: [backend.data, dirname(device.home)],
  database: backend.database,
}));
setInterval(() => {}, 60_000);
