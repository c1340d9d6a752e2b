-- Readings per user, kind and day (UTC), for the scan functions' daily
-- limits; written by the gateway only.
create table public.scan_usage (
  user_id uuid not null references auth.users on delete cascade,
  kind text not null check (kind in ('schedule', 'event', 'exams')),
  day date not null,
  used integer not null check (used >= 0),
  primary key (user_id, kind, day)
);
alter table public.scan_usage enable row level security;
revoke all on public.scan_usage from anon, authenticated;
