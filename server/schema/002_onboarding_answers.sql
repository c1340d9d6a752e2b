create table public.onboarding_answers (
  user_id uuid primary key references auth.users on delete cascade,
  study text,
  country text,
  source text,
  source_other text,
  gender text,
  skipped boolean not null default false,
  updated_at timestamptz not null default now()
);

alter table public.onboarding_answers enable row level security;

create policy "own answers read" on public.onboarding_answers
  for select to authenticated using ((select auth.uid()) = user_id);
create policy "own answers insert" on public.onboarding_answers
  for insert to authenticated with check ((select auth.uid()) = user_id);
create policy "own answers update" on public.onboarding_answers
  for update to authenticated using ((select auth.uid()) = user_id) with check ((select auth.uid()) = user_id);

grant select, insert, update on public.onboarding_answers to authenticated;
