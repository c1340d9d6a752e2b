-- A few schools for local use, and a fortnight of dishes around the day the
-- schema was installed.
insert into public.universities (slug, name, full_name, group_name, kind, city, aliases, email_domains, features)
values
  ('nova-sbe', 'Nova SBE', 'Nova School of Business and Economics', 'Universidade Nova de Lisboa',
   'university', 'Carcavelos', '{Nova,SBE}', '{novasbe.pt,novasbe.unl.pt}', '{menu,locker}'),
  ('ist', 'Técnico', 'Instituto Superior Técnico', 'Universidade de Lisboa',
   'university', 'Lisboa', '{IST,Tecnico}', '{tecnico.ulisboa.pt}', '{}'),
  ('iscte', 'Iscte', 'Iscte – Instituto Universitário de Lisboa', null,
   'university', 'Lisboa', '{ISCTE}', '{iscte-iul.pt}', '{locker}'),
  ('feup', 'FEUP', 'Faculdade de Engenharia da Universidade do Porto', 'Universidade do Porto',
   'university', 'Porto', '{}', '{fe.up.pt,up.pt}', '{}'),
  ('esad', 'ESAD', 'Escola Superior de Artes e Design', null,
   'polytechnic', 'Matosinhos', '{}', '{esad.pt}', '{}')
on conflict (slug) do nothing;

insert into public.cafeteria_menu (date, kind, position, name_pt, name_en)
select d::date, dish.kind, dish.position, dish.name_pt, dish.name_en
  from generate_series(current_date - 7, current_date + 7, interval '1 day') d
 cross join (values
   ('soup', 0, 'Sopa de legumes', 'Vegetable soup'),
   ('main', 0, 'Bacalhau à Brás', 'Shredded cod with potatoes and egg'),
   ('vegetarian', 0, 'Caril de grão', 'Chickpea curry'),
   ('nomad', 0, 'Wrap de frango', 'Chicken wrap')) as dish(kind, position, name_pt, name_en)
 where extract(isodow from d) < 6
on conflict do nothing;
