create table public.universities (
  id uuid primary key default gen_random_uuid(),
  slug text not null unique,
  name text not null,
  full_name text,
  group_name text,
  kind text,
  city text,
  aliases text[],
  email_domains text[],
  features text[],
  listed boolean not null default true
);

alter table public.profiles
  add constraint profiles_university_id_fkey foreign key (university_id)
  references public.universities on delete set null;

alter table public.universities enable row level security;

-- Listed schools are public; the caller's own school stays readable even when
-- unlisted, so the profile's embedded school always resolves.
create policy "listed schools" on public.universities
  for select to anon, authenticated using (listed);
create policy "own school" on public.universities
  for select to authenticated
  using (id = (select p.university_id from public.profiles p where p.id = (select auth.uid())));

grant select on public.universities to anon, authenticated;

-- Requests for schools missing from the list; read by the team, never by the app.
create table public.school_requests (
  id bigserial primary key,
  user_id uuid not null references auth.users on delete cascade,
  name text not null check (char_length(name) between 2 and 120),
  created_at timestamptz not null default now()
);
alter table public.school_requests enable row level security;
revoke all on public.school_requests from anon, authenticated;
