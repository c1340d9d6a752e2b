-- The service's own work (the push relay, the code guess counts) runs as the
-- service role, not as the owner: it reads the settings and the guess counts
-- of the private schema, and nothing else there.
grant usage on schema private to service_role;
grant execute on function private.setting(text) to service_role;
grant select, insert, update, delete on private.failed_code_guesses to service_role;
