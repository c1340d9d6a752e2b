// The hosted vendor's own JavaScript client, unchanged, against the local service:
// what any client written for the hosted service sends must work here as there.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { randomUUID } from 'node:crypto';
import { createClient } from '@supabase/supabase-js';
import WebSocket from 'ws';
import { startBackend } from '../../web/tests/app_harness.mjs';

let backend;

// A signed-in client of the vendor's library, through its own one-time-code flow.
async function signedInClient(email) {
  // Node 20 has no WebSocket of its own; the library takes one as its transport.
  const client = createClient(backend.url, backend.publishableKey, {
    auth: { persistSession: false, autoRefreshToken: false },
    realtime: { transport: WebSocket },
  });
  const sent = await client.auth.signInWithOtp({ email, options: { shouldCreateUser: true } });
  assert.equal(sent.error, null);
  const { data, error } = await client.auth.verifyOtp({ email, token: backend.mailedCode(email), type: 'email' });
  assert.equal(error, null);
  return { client, userId: data.user.id };
}

function classRow(userId, subject, day) {
  return { id: randomUUID(), user_id: userId, subject, day, start_time: '09:00', end_time: '10:30', room: 'A 1' };
}

// Resolves with the first value `probe` gives that is not undefined, asking again on each event.
function waitFor(events, probe, what) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no ${what} within 20 s`)), 20000);
    const check = () => {
      const value = probe();
      if (value !== undefined) {
        clearTimeout(timer);
        resolve(value);
      }
    };
    events.check = check;
    check();
  });
}

before(async () => {
  backend = await startBackend();
});

after(async () => {
  await backend?.stop();
});

test('several rows in one insert, as the library quotes their column names', async () => {
  const { client, userId } = await signedInClient('rows@example.com');
  // Rows naming different columns make the library send `columns="…","…"`; a column a row
  // leaves out is null in it, as the hosted service does.
  const rows = [classRow(userId, 'Algebra', 1), { ...classRow(userId, 'Physics', 2), custom_hex: '#112233' }];
  const { data, error, status } = await client.from('classes').insert(rows).select('id,subject,custom_hex');
  assert.equal(error, null);
  assert.equal(status, 201);
  assert.deepEqual(data.map((row) => [row.subject, row.custom_hex]).sort(), [['Algebra', null], ['Physics', '#112233']]);

  const { data: read } = await client.from('classes').select('subject,day').order('day', { ascending: false });
  assert.deepEqual(read, [{ subject: 'Physics', day: 2 }, { subject: 'Algebra', day: 1 }]);
});

test('upserts on a composite key merge or leave the row they meet', async () => {
  const { client, userId } = await signedInClient('upserts@example.com');
  const meetup = randomUUID();
  const first = await client.from('meetup_reminders').upsert([{ user_id: userId, meetup_id: meetup, leads: [10] }],
    { onConflict: 'user_id,meetup_id' }).select('leads');
  assert.equal(first.error, null);
  const merged = await client.from('meetup_reminders').upsert([{ user_id: userId, meetup_id: meetup, leads: [30, 60] }],
    { onConflict: 'user_id,meetup_id' }).select('leads');
  assert.equal(merged.error, null);
  assert.deepEqual(merged.data, [{ leads: [30, 60] }]);
  const ignored = await client.from('meetup_reminders').upsert([{ user_id: userId, meetup_id: meetup, leads: [5] }],
    { onConflict: 'user_id,meetup_id', ignoreDuplicates: true }).select('leads');
  assert.equal(ignored.error, null);
  const { data } = await client.from('meetup_reminders').select('leads').eq('meetup_id', meetup).single();
  assert.deepEqual(data, { leads: [30, 60] });
});

test('updates and deletes reach only the rows their filters match', async () => {
  const { client, userId } = await signedInClient('filters@example.com');
  const rows = [classRow(userId, 'Art', 1), classRow(userId, 'Biology', 2), classRow(userId, 'Chemistry', 3),
    classRow(userId, 'Drama, Theatre (Intro)', 4)];
  assert.equal((await client.from('classes').insert(rows)).error, null);

  const updated = await client.from('classes').update({ room: 'B 2' }).in('subject', ['Art', 'Drama, Theatre (Intro)']).select('subject');
  assert.equal(updated.error, null);
  assert.deepEqual(updated.data.map((row) => row.subject).sort(), ['Art', 'Drama, Theatre (Intro)']);

  const either = await client.from('classes').select('subject').or('day.eq.2,and(room.eq.B 2,day.gt.3)').order('day');
  assert.equal(either.error, null);
  assert.deepEqual(either.data.map((row) => row.subject), ['Biology', 'Drama, Theatre (Intro)']);

  const removed = await client.from('classes').delete().gte('day', 3).not('subject', 'like', 'Dr*').select('subject');
  assert.equal(removed.error, null);
  assert.deepEqual(removed.data, [{ subject: 'Chemistry' }]);

  const { count } = await client.from('classes').select('*', { count: 'exact', head: true });
  assert.equal(count, 3);
});

test('JSON paths, casts, aliases and quoted names in select, filters and order', async () => {
  const { client, userId } = await signedInClient('paths@example.com');
  assert.equal((await client.from('profiles').update({ reminder_defaults: { lead: { minutes: 15 }, kinds: ['exam', 'class'] } })
    .eq('id', userId)).error, null);
  const { data, error } = await client.from('profiles')
    .select('minutes:reminder_defaults->lead->>minutes,reminder_defaults->kinds->0,"avatar_rev"::text')
    .eq('reminder_defaults->lead->>minutes', '15')
    .order('reminder_defaults->lead->minutes', { ascending: false })
    .single();
  assert.equal(error, null);
  assert.deepEqual(data, { minutes: '15', kinds: 'exam', avatar_rev: '0' });
  const missing = await client.from('profiles').select('id').eq('reminder_defaults->>lead', 'none');
  assert.deepEqual(missing.data, []);
});

test('refusals keep the shapes and codes of the hosted service', async () => {
  const { client, userId } = await signedInClient('refusals@example.com');
  const other = await signedInClient('someone-else@example.com');
  const row = classRow(userId, 'Logic', 5);
  assert.equal((await client.from('classes').insert(row)).error, null);

  const cases = [
    { what: 'a duplicate key', status: 409, code: '23505', run: () => client.from('classes').insert(row) },
    { what: 'a failed check', status: 400, code: '23514',
      run: () => client.from('meetup_reminders').insert({ user_id: userId, meetup_id: randomUUID(), leads: [20000] }) },
    { what: 'a row of another user', status: 403, code: '42501',
      run: () => client.from('classes').insert(classRow(other.userId, 'Not mine', 1)) },
    { what: 'an unknown column', status: 400, code: '42703', run: () => client.from('classes').select('no_such_column') },
    { what: 'an unknown operator', status: 400, code: 'PGRST100', run: () => client.from('classes').select().filter('day', 'between', '1') },
    { what: 'an unknown table', status: 404, code: 'PGRST205', run: () => client.from('no_such_table').select() },
  ];
  for (const item of cases) {
    const { error, status } = await item.run();
    assert.equal(status, item.status, item.what);
    assert.equal(error?.code, item.code, item.what);
    assert.equal(typeof error.message, 'string', item.what);
  }
});

test('realtime with the default protocol delivers the changes its row filter passes', async () => {
  const { client, userId } = await signedInClient('live@example.com');
  const received = [];
  const events = { check: () => {} };
  const states = [];
  const channel = client.channel('planner')
    .on('postgres_changes', { event: '*', schema: 'public', table: 'classes', filter: 'day=eq.3' }, (change) => {
      received.push(change);
      events.check();
    })
    .subscribe((state) => {
      states.push(state);
      events.check();
    });
  try {
    await waitFor(events, () => (states.includes('SUBSCRIBED') ? true : undefined), 'subscription');
    assert.equal(client.realtime.vsn, '2.0.0', 'the library speaks its default protocol');
    assert.equal((await client.from('classes').insert([classRow(userId, 'Filtered out', 2), classRow(userId, 'Wanted', 3)])).error, null);
    const change = await waitFor(events, () => received.find((item) => item.eventType === 'INSERT'), 'insert');
    assert.equal(change.new.subject, 'Wanted');
    assert.equal(change.table, 'classes');
    assert.equal((await client.from('classes').update({ room: 'C 3' }).eq('day', 3)).error, null);
    const update = await waitFor(events, () => received.find((item) => item.eventType === 'UPDATE'), 'update');
    assert.equal(update.new.room, 'C 3');
    assert.ok(received.every((item) => item.new.day === 3), 'only rows of day 3 arrive');
  } finally {
    await client.removeChannel(channel);
    client.realtime.disconnect();
  }
});

test('storage upload, list and signed links', async () => {
  const { client, userId } = await signedInClient('files@example.com');
  const bytes = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 1, 2, 3, 4]);
  const path = `${userId}/card front.png`;
  const uploaded = await client.storage.from('cards').upload(path, bytes, { contentType: 'image/png' });
  assert.equal(uploaded.error, null);
  assert.equal(uploaded.data.path, path);

  const listed = await client.storage.from('cards').list(userId);
  assert.equal(listed.error, null);
  assert.deepEqual(listed.data.map((item) => item.name), ['card front.png']);

  const signed = await client.storage.from('cards').createSignedUrl(path, 60);
  assert.equal(signed.error, null);
  const fetched = await fetch(signed.data.signedUrl);
  assert.equal(fetched.status, 200, `${signed.data.signedUrl}: ${await fetched.clone().text()}`);
  assert.deepEqual(Buffer.from(await fetched.arrayBuffer()), bytes);

  const other = await signedInClient('files-other@example.com');
  const refused = await other.client.storage.from('cards').createSignedUrl(path, 60);
  assert.notEqual(refused.error, null, "another user gets no link to the file");
});

test('functions.invoke sends the session and reads the JSON answer', async () => {
  const { client } = await signedInClient('functions@example.com');
  const { data, error } = await client.functions.invoke('friends', { body: { action: 'invite', email: 'not-an-address' } });
  assert.equal(error, null);
  assert.deepEqual(data, { status: 'invalid_email' });
  const unknown = await client.functions.invoke('friends', { body: { action: 'dance' } });
  assert.equal(unknown.error?.context?.status, 400);
});
