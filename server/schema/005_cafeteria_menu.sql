-- The same menu for every signed-in user; written by the team, never by the app.
create table public.cafeteria_menu (
  date date not null,
  kind text not null,
  position integer not null,
  name_pt text not null,
  name_en text,
  primary key (date, kind, position)
);

alter table public.cafeteria_menu enable row level security;

create policy "menu for signed-in users" on public.cafeteria_menu
  for select to authenticated using (true);

grant select on public.cafeteria_menu to authenticated;
