-- Row changes of the tables in the publication "quorvel_realtime" reach the
-- gateway through NOTIFY on channel "quorvel_realtime"; the gateway attaches
-- realtime.broadcast_change() to each such table when it starts. NOTIFY is
-- delivered only on commit, so rolled-back changes are never sent.
create schema if not exists realtime;

do $$
begin
  if not exists (select from pg_publication where pubname = 'quorvel_realtime') then
    create publication quorvel_realtime;
  end if;
end
$$;

create function realtime.broadcast_change() returns trigger language plpgsql as $$
declare
  message jsonb := jsonb_build_object(
    'schema', tg_table_schema,
    'table', tg_table_name,
    'type', tg_op,
    'commit_timestamp', to_char(clock_timestamp() at time zone 'UTC', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"'),
    'record', case when tg_op = 'DELETE' then null else to_jsonb(new) end,
    'old_record', case when tg_op = 'INSERT' then null else to_jsonb(old) end);
begin
  -- NOTIFY payloads are limited to 8000 bytes: a larger change goes out
  -- without its values, and subscribers still learn that the table changed.
  if octet_length(message::text) > 7900 then
    message := message - 'record' - 'old_record' || jsonb_build_object('truncated', true);
  end if;
  perform pg_notify('quorvel_realtime', message::text);
  return null;
end
$$;
