create table public.student_cards (
  user_id uuid primary key references auth.users on delete cascade,
  name text not null,
  number text not null,
  expires text,
  front_path text not null,
  back_path text,
  updated_at timestamptz not null default now()
);

alter table public.student_cards enable row level security;

create policy "own card read" on public.student_cards
  for select to authenticated using ((select auth.uid()) = user_id);
create policy "own card insert" on public.student_cards
  for insert to authenticated with check ((select auth.uid()) = user_id);
create policy "own card update" on public.student_cards
  for update to authenticated using ((select auth.uid()) = user_id) with check ((select auth.uid()) = user_id);
create policy "own card delete" on public.student_cards
  for delete to authenticated using ((select auth.uid()) = user_id);

grant select, insert, update, delete on public.student_cards to authenticated;
