-- Readings that came to no result. The first ones of a day are given back,
-- so an honest second try with a clearer picture costs nothing; beyond as
-- many failures as the daily limit, a failed reading counts like any other.
alter table public.scan_usage add column failed integer not null default 0 check (failed >= 0);
