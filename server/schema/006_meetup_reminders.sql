-- The leads arrive normalised (0 to 10079 minutes, at most six); the checks
-- keep a misbehaving client from storing anything else.
create table public.meetup_reminders (
  user_id uuid not null references auth.users on delete cascade,
  meetup_id uuid not null,
  leads integer[] not null default '{}'
    check (cardinality(leads) <= 6 and 0 <= all(leads) and 10079 >= all(leads)),
  updated_at timestamptz not null default now(),
  primary key (user_id, meetup_id)
);

alter table public.meetup_reminders enable row level security;

create policy "own reminders read" on public.meetup_reminders
  for select to authenticated using ((select auth.uid()) = user_id);
create policy "own reminders insert" on public.meetup_reminders
  for insert to authenticated with check ((select auth.uid()) = user_id);
create policy "own reminders update" on public.meetup_reminders
  for update to authenticated using ((select auth.uid()) = user_id) with check ((select auth.uid()) = user_id);
create policy "own reminders delete" on public.meetup_reminders
  for delete to authenticated using ((select auth.uid()) = user_id);

grant select, insert, update, delete on public.meetup_reminders to authenticated;
