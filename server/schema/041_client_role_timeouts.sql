-- No statement of a client may hold a database connection for long: the
-- hosted service's own time-outs for its client roles, set for this database
-- (roles belong to the whole cluster, which other databases share).
do $$
begin
  execute format('alter role anon in database %I set statement_timeout = %L', current_database(), '3s');
  execute format('alter role authenticated in database %I set statement_timeout = %L', current_database(), '8s');
end
$$;
