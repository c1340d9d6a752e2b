-- The planner of each user: the weekly timetable, its per-day changes, the
-- calendar events, days off, the term and the exams. The app writes and
-- deletes rows without a user filter, so the owner-only policies are what
-- confine every read, write and delete to the signed-in user's rows.
create table public.classes (
  id uuid primary key,
  user_id uuid not null default auth.uid() references auth.users on delete cascade,
  subject text not null,
  day integer not null,
  start_time time not null,
  end_time time not null,
  room text not null default '',
  type text not null default '',
  color text not null default 'coral',
  custom_hex text,
  flagged boolean not null default false,
  source text not null default 'manual',
  scan_id uuid,
  notes text not null default '',
  teacher text not null default '',
  skip_by_default boolean not null default false,
  reminder_leads integer[]
);
create index classes_user_day on public.classes (user_id, day, start_time);

-- At most one change per class and date; the app upserts on (class_id, date).
create table public.class_overrides (
  id uuid primary key,
  user_id uuid not null default auth.uid() references auth.users on delete cascade,
  class_id uuid not null,
  date date not null,
  kind text not null,
  start_time time,
  end_time time,
  room text,
  unique (class_id, date)
);
create index class_overrides_user on public.class_overrides (user_id);

-- The key (class_id, date) spans all users, and friends learn each other's
-- class ids; without this check anyone could take a friend's class and date
-- first and make the friend's own change fail.
create function public.check_override_class() returns trigger
language plpgsql security definer set search_path = '' as $$
begin
  if exists (select from public.classes c where c.id = new.class_id and c.user_id <> new.user_id) then
    raise exception 'That class belongs to another user' using errcode = '42501';
  end if;
  return new;
end
$$;
revoke execute on function public.check_override_class() from public, anon, authenticated;

create trigger check_override_class before insert or update of class_id, user_id on public.class_overrides
  for each row execute function public.check_override_class();

-- A multi-day event keeps its length in whole days instead of an end date.
create table public.calendar_events (
  id uuid primary key,
  user_id uuid not null default auth.uid() references auth.users on delete cascade,
  date date not null,
  title text not null,
  start_time time not null,
  end_time time not null,
  room text not null default '',
  color text not null default 'sky',
  custom_hex text,
  notes text not null default '',
  status text not null default 'planned',
  reminder_leads integer[],
  span_days integer not null default 0
);
create index calendar_events_user on public.calendar_events (user_id, date);

create table public.day_off_ranges (
  id uuid primary key,
  user_id uuid not null default auth.uid() references auth.users on delete cascade,
  start_date date not null,
  end_date date not null,
  label text not null default ''
);
create index day_off_ranges_user on public.day_off_ranges (user_id);

-- One term per user, keyed by the user.
create table public.schedule_terms (
  user_id uuid primary key default auth.uid() references auth.users on delete cascade,
  start_date date,
  end_date date
);

create table public.exams (
  id uuid primary key,
  user_id uuid not null default auth.uid() references auth.users on delete cascade,
  code text not null default '',
  subject text not null,
  type text not null default '',
  notes text not null default '',
  room text not null default '',
  date date not null,
  start_time time,
  end_time time,
  class_subject text,
  status text not null default 'accepted',
  flagged boolean not null default false,
  source text not null default 'manual',
  scan_id uuid,
  grade text,
  reminder_leads integer[]
);
create index exams_user_date on public.exams (user_id, date, start_time);

do $$
declare
  planner text;
begin
  foreach planner in array array['classes', 'class_overrides', 'calendar_events',
                                 'day_off_ranges', 'schedule_terms', 'exams'] loop
    execute format('alter table public.%I enable row level security', planner);
    execute format('create policy "own rows read" on public.%I for select to authenticated '
                   'using ((select auth.uid()) = user_id)', planner);
    execute format('create policy "own rows insert" on public.%I for insert to authenticated '
                   'with check ((select auth.uid()) = user_id)', planner);
    execute format('create policy "own rows update" on public.%I for update to authenticated '
                   'using ((select auth.uid()) = user_id) with check ((select auth.uid()) = user_id)', planner);
    execute format('create policy "own rows delete" on public.%I for delete to authenticated '
                   'using ((select auth.uid()) = user_id)', planner);
    execute format('grant select, insert, update, delete on public.%I to authenticated', planner);
    execute format('alter publication quorvel_realtime add table public.%I', planner);
  end loop;
end
$$;
