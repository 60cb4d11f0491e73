SELECT id_entidade "ID Entidade", codigo_entidade "Código Entidade", nome "Razão Social", fantasia "Nome Fantasia" FROM obrix_ven.entidade
