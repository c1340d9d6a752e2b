-- The roles the hosted service provides. Roles belong to the whole cluster,
-- so every database of a test run shares them.
-- Databases created side by side may race to create them: the loser carries on.
do $$
declare
  wanted text[][] := array[['anon', 'nologin noinherit'], ['authenticated', 'nologin noinherit'],
                           ['service_role', 'nologin noinherit bypassrls']];
begin
  for i in 1 .. array_length(wanted, 1) loop
    if not exists (select from pg_roles where rolname = wanted[i][1]) then
      begin
        execute format('create role %I %s', wanted[i][1], wanted[i][2]);
      exception when duplicate_object or unique_violation then
        null;
      end;
    end if;
  end loop;
end
$$;

grant usage on schema public to anon, authenticated, service_role;
alter default privileges in schema public grant all on tables to service_role;
alter default privileges in schema public grant all on functions to service_role;
alter default privileges in schema public grant all on sequences to service_role;
-- Functions are not executable by every role unless a migration says so.
alter default privileges revoke execute on functions from public;
