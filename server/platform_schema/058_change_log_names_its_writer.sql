-- Each logged change names the transaction that wrote it, in the log and in its
-- notification: a change feed that catches up takes a snapshot, reads from the
-- log the changes the snapshot shows, and takes the others from their
-- notifications, so each change comes once, whatever it missed meanwhile.
alter table realtime.change_log add column xid xid8 not null default pg_current_xact_id();

create or replace function realtime.broadcast_change() returns trigger
language plpgsql security definer set search_path = '' as $$
declare
  message jsonb := jsonb_build_object(
    'schema', tg_table_schema,
    'table', tg_table_name,
    'type', tg_op,
    'commit_timestamp', to_char(clock_timestamp() at time zone 'UTC', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"'),
    'record', case when tg_op = 'DELETE' then null else to_jsonb(new) end,
    'old_record', case when tg_op = 'INSERT' then null else to_jsonb(old) end);
  key_columns text[];
  logged bigint;
  writer xid8;
begin
  if octet_length(message::text) > 7900 then
    select array_agg(a.attname::text) into key_columns
      from pg_catalog.pg_index i join pg_catalog.pg_attribute a on a.attrelid = i.indrelid and a.attnum = any(i.indkey)
      where i.indrelid = tg_relid and i.indisprimary;
    message := message - 'record' - 'old_record' || jsonb_build_object(
      'truncated', true,
      'record_key', case when tg_op = 'DELETE' then null
                         else (select jsonb_object_agg(c, to_jsonb(new) -> c) from unnest(key_columns) c) end,
      'old_record', case when tg_op = 'INSERT' then null
                         else (select coalesce(jsonb_object_agg(key, value), '{}'::jsonb)
                                 from jsonb_each(to_jsonb(old)) where octet_length(value::text) <= 200) end);
    if octet_length(message::text) > 7900 then
      message := message || jsonb_build_object('old_record',
        (select jsonb_object_agg(c, to_jsonb(old) -> c) from unnest(key_columns) c));
    end if;
  end if;
  insert into realtime.change_log (message) values (message) returning id, xid into logged, writer;
  perform pg_notify('quorvel_realtime', (message || jsonb_build_object('log_id', logged, 'xid', writer::text))::text);
  return null;
end
$$;
