// A TCP relay in front of a local service, run as a process of its own (the tests' own
// process blocks while it seeds a device): `node hanging_relay.mjs PORT` prints
// "relaying on http://127.0.0.1:N", then forwards until it reads "hang" on its input,
// after which it swallows every request and answers none, until "forward".
import { createServer, connect } from 'node:net';
import { createInterface } from 'node:readline';

const targetPort = Number(process.argv[2]);
let hanging = false;
const server = createServer((client) => {
  const upstream = connect(targetPort, '127.0.0.1');
  client.on('data', (bytes) => {
    if (!hanging) upstream.write(bytes);
  });
  upstream.on('data', (bytes) => {
    if (!hanging) client.write(bytes);
  });
  for (const [one, other] of [[client, upstream], [upstream, client]]) {
    one.on('error', () => other.destroy());
    one.on('close', () => other.destroy());
  }
});
server.listen(0, '127.0.0.1', () => console.log(`relaying on http://127.0.0.1:${server.address().port}`));
createInterface({ input: process.stdin }).on('line', (line) => {
  hanging = line.trim() === 'hang';
  console.log(`now ${hanging ? 'hanging' : 'forwarding'}`);
});
process.stdin.on('end', () => process.exit(0));
