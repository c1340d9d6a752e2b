-- The gateway logs in as "authenticator", as the hosted service's own gateway
-- does: a role with no rights of its own and no superuser powers, which can
-- only become the client roles for a request (set local role anon or
-- authenticated) or the service role for the service's own work. Locally,
-- scripts/local-postgres gives it its password; the migrations themselves run
-- as the database owner.
do $$
begin
  if not exists (select from pg_roles where rolname = 'authenticator') then
    begin
      create role authenticator nologin noinherit;
    exception when duplicate_object or unique_violation then
      null;
    end;
  end if;
end
$$;
-- Memberships belong to the whole cluster too: databases migrated side by
-- side may race to grant them, and the loser carries on.
do $$
declare
  client text;
begin
  foreach client in array array['anon', 'authenticated', 'service_role'] loop
    if not pg_has_role('authenticator', client, 'member') then
      begin
        execute format('grant %I to authenticator', client);
      exception when duplicate_object or unique_violation then
        null;
      end;
    end if;
  end loop;
end
$$;

-- What the local authentication service does as the service role.
grant select, insert, update, delete on all tables in schema auth to service_role;
grant usage, select on all sequences in schema auth to service_role;

-- The gateway attaches the change trigger to every published table when it
-- starts; the login owns no table, so this function does it for the service role.
create function realtime.attach_broadcast_triggers() returns void
language plpgsql security definer set search_path = '' as $$
declare
  published record;
begin
  for published in
    select tablename from pg_catalog.pg_publication_tables
     where pubname = 'quorvel_realtime' and schemaname = 'public'
  loop
    execute format('create or replace trigger quorvel_realtime_broadcast after insert or update or delete '
                   'on public.%I for each row execute function realtime.broadcast_change()', published.tablename);
  end loop;
end
$$;
revoke execute on function realtime.attach_broadcast_triggers() from public;
grant usage on schema realtime to service_role;
grant execute on function realtime.attach_broadcast_triggers() to service_role;
